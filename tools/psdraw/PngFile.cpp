// PNG through libpng. A 1-bit grey or two-colour palette image becomes a
// 1-bit image whose dark pixels are ink; every other PNG becomes a 32-bit
// image, its transparency laid over white paper.
//
// libpng reports errors by longjmp: only the two small functions that call
// setjmp run libpng's reading, and they hold nothing that has a destructor.
#include <png.h>
#include <psdevice.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "psdraw/ImageFiles.h"
#include "psdraw/SceneParser.h"

namespace {
struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[256] = "";
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void OnError(png_structp png, png_const_charp text) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    std::snprintf(reader->message, sizeof reader->message, "%s", text);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The largest chunk other than image data that is read: a palette or a
// transparency table needs a few hundred bytes.
const png_alloc_size_t kMaxPngChunkBytes = 8 * 1024 * 1024;

struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool bilevel = false;
    bool ink[2] = {true, false}; // for a 1-bit image: whether value 0 and 1 are ink
};

bool IsDark(int r, int g, int b) { return 299 * r + 587 * g + 114 * b < 128 * 1000; }

// Reads the header and asks libpng for the rows in the form wanted: packed
// 1-bit rows for a bilevel image, red, green, blue, alpha bytes otherwise.
// Chunks that say nothing about the pixels as drawn here. They are skipped
// unread, so a text or profile chunk of any declared size costs nothing.
const png_byte kSkippedChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0"
                                  "sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";

bool ReadHeader(PngReader* r, FILE* file, PngHeader* h) {
    if (setjmp(png_jmpbuf(r->png))) return false;
    // Sizes are refused before anything of that size is allocated.
    png_set_user_limits(r->png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(r->png, kMaxPngChunkBytes);
    png_set_chunk_cache_max(r->png, 16);
    png_set_keep_unknown_chunks(r->png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(r->png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                                static_cast<int>(sizeof kSkippedChunks / 5));
    png_init_io(r->png, file);
    png_set_sig_bytes(r->png, 8);
    png_read_info(r->png, r->info);
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(r->png, r->info, &h->width, &h->height, &bitDepth, &colorType, nullptr, nullptr,
                 nullptr);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p transparentGrey = nullptr;
    if (png_get_valid(r->png, r->info, PNG_INFO_tRNS))
        png_get_tRNS(r->png, r->info, &alphas, &alphaCount, &transparentGrey);

    if (bitDepth == 1 && colorType == PNG_COLOR_TYPE_GRAY) {
        h->bilevel = true;
        if (transparentGrey) h->ink[transparentGrey->gray & 1] = false;
    } else if (bitDepth == 1 && colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int colors = 0;
        png_get_PLTE(r->png, r->info, &palette, &colors);
        h->bilevel = true;
        for (int i = 0; i < 2; ++i) {
            const bool opaque = !alphas || i >= alphaCount || alphas[i] >= 128;
            h->ink[i] =
                i < colors && opaque && IsDark(palette[i].red, palette[i].green, palette[i].blue);
        }
    } else {
        png_set_expand(r->png);
        png_set_scale_16(r->png);
        png_set_gray_to_rgb(r->png);
        png_set_filler(r->png, 0xFF, PNG_FILLER_AFTER); // no effect when alpha is there
    }
    png_set_interlace_handling(r->png);
    png_read_update_info(r->png, r->info);
    return true;
}

bool ReadRows(PngReader* r, png_bytepp rows) {
    if (setjmp(png_jmpbuf(r->png))) return false;
    png_read_image(r->png, rows);
    return true;
}

// Lays each pixel over white by its alpha; the fourth byte is then unused.
void OverWhite(unsigned char* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i, pixels += 4) {
        const unsigned a = pixels[3];
        for (int c = 0; c < 3; ++c)
            pixels[c] = static_cast<unsigned char>((pixels[c] * a + 255 * (255 - a) + 127) / 255);
        pixels[3] = 0;
    }
}
} // namespace

ImageStatus ReadPng(FILE* file, std::unique_ptr<IImg>* image, std::string* error) {
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnError, OnWarning);
    if (reader.png) reader.info = png_create_info_struct(reader.png);
    if (!reader.png || !reader.info) {
        *error = "not enough memory";
        return ImageStatus::Unreadable;
    }
    PngHeader header;
    if (!ReadHeader(&reader, file, &header)) {
        *error = reader.message;
        return ImageStatus::Unreadable;
    }
    if (!ImageSizeAllowed(header.width, header.height, error)) return ImageStatus::TooLarge;

    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    std::unique_ptr<CImgBase> picture;
    if (header.bilevel)
        picture = std::make_unique<CImg1>(width, height);
    else
        picture = std::make_unique<CImg32>(width, height);
    if (!picture->peekData()) {
        *error = NoMemoryFor(width, height);
        return ImageStatus::Unreadable;
    }
    const size_t rowBytes = static_cast<size_t>(picture->GetBytesPerRow());
    if (png_get_rowbytes(reader.png, reader.info) != rowBytes) {
        *error = "the PNG rows have an unexpected layout";
        return ImageStatus::Unreadable;
    }
    unsigned char* data = picture->peekData();
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) rows[y] = data + y * rowBytes;
    if (!ReadRows(&reader, rows.data())) {
        *error = reader.message;
        return ImageStatus::Unreadable;
    }

    if (header.bilevel) {
        // Each bit becomes ink or paper through the table of its two values.
        for (size_t i = 0; i < rowBytes * height; ++i) {
            const unsigned char ones = data[i];
            data[i] = static_cast<unsigned char>((header.ink[1] ? ones : 0) |
                                                 (header.ink[0] ? ~ones : 0));
        }
        ClearRowPadding(data, width, height);
    } else {
        OverWhite(data, static_cast<size_t>(width) * height);
    }
    *image = std::move(picture);
    return ImageStatus::Ok;
}
