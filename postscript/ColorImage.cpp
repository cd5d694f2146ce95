// Colour images as hexadecimal colorimage data: the image keeps its own
// resolution and PostScript scales it into the fitted size.
#include <cstddef>
#include <cstring>

#include "host/NumericLocale.h"
#include "image/Img.h"
#include "postscript/BlockWriter.h"
#include "postscript/PostscriptDevice.h"
#include "postscript/RasterCommon.h"

namespace {
// Sample text is staged in chunks of this size on its way to the block buffer.
constexpr std::size_t kChunk = 8192;
// The text column counter: a line holds 36 bytes' worth of pixels (8 pixels
// of 4 bytes, 48 digits).
constexpr int kLineBudget = 36;
} // namespace

unsigned short PostscriptDevice::ImageOut(CImg32* image, const IntRectT& target) {
    if (!outFile || !image || !IsDrawableTarget(target)) return 0;
    const unsigned char* pixels = image->peekData();
    if (!pixels) return 0;

    IntRectT source;
    GetSourceRectangle(image, source);
    const long long w = static_cast<long long>(source.corner[3].x) - source.corner[0].x + 1;
    const long long h = static_cast<long long>(source.corner[1].y) - source.corner[0].y + 1;
    // The samples come from the image's own storage; an area beyond it is not read.
    if (w < 1 || h < 1 || w > image->GetWidth() || h > image->GetHeight()) return 0;
    unsigned width = 0, height = 0;
    ComputeImageScale(&source, &target, width, height);

    NumericLocale guard(nullptr);
    Put("gsave\n");
    PutFormat("/oneline %lld string def\n", 3 * w);
    PutFormat("%d %d translate\n", target.corner[0].x, target.corner[0].y);
    PutFormat("%f %f scale\n", static_cast<double>(width), static_cast<double>(height));
    PutFormat("%d %d 8\n", static_cast<int>(w), static_cast<int>(h));
    PutFormat("[%d 0 0 %d 0 0]\n", static_cast<int>(w), static_cast<int>(h));
    Put("{currentfile oneline readhexstring pop} bind\n");
    PutFormat("false %d colorimage\n", 3);
    data_out(pixels, static_cast<int>(w), static_cast<int>(h), 4);
    Put("\ngrestore\n");
    return 1;
}

void PostscriptDevice::data_out(const unsigned char* pixels, int width, int height,
                                int bytesPerPixel) {
    // Three components are read from each pixel.
    if (!outFile || !pixels || width < 1 || height < 1 || bytesPerPixel < 3) return;
    const std::size_t rowBytes =
        (static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel) + 3) &
        ~static_cast<std::size_t>(3);
    const int lineStart = kLineBudget - bytesPerPixel;

    BlockWriter writer(outFile);
    char chunk[kChunk];
    std::size_t used = 0;
    int column = kLineBudget; // runs on across row ends
    // Last row first: the image matrix puts the first row written at the bottom.
    for (int row = height - 1; row >= 0; --row) {
        const unsigned char* p = pixels + static_cast<std::size_t>(row) * rowBytes;
        for (int x = 0; x < width; ++x, p += bytesPerPixel) {
            if (used > kChunk - 7) {
                writer.Text(chunk, used);
                used = 0;
            }
            column -= bytesPerPixel;
            if (column < 1) {
                chunk[used++] = '\n';
                column = lineStart;
            }
            std::memcpy(chunk + used, kHexPairs.pair[p[0]], 2);
            std::memcpy(chunk + used + 2, kHexPairs.pair[p[1]], 2);
            std::memcpy(chunk + used + 4, kHexPairs.pair[p[2]], 2);
            used += 6;
        }
    }
    writer.Text(chunk, used);
}
