// Colour images as hexadecimal colorimage data: the image keeps its own
// resolution and PostScript scales it into the fitted size.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "host/NumericLocale.h"
#include "host/OshFile.h"
#include "image/Img.h"
#include "postscript/PostscriptDevice.h"
#include "postscript/RasterCommon.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define PSDEVICE_SSSE3_SAMPLES 1
#include <tmmintrin.h>
#endif

namespace {
// The column counter of the sample text starts at 36 for each line: 8
// pixels of 4 bytes (48 digits) a line.
constexpr int kLineBudget = 36;
// The sample text is formatted into a block and written whole. Blocks of a
// megabyte keep the number of writes (each with its own cost in the system)
// low; the block on the stack serves when a large one cannot be had.
constexpr std::size_t kLargeBlock = std::size_t(1) << 20;
constexpr std::size_t kSmallBlock = 16384;
// The most one run of a line takes: a newline, the digits of the longest
// line (pixels of 3 bytes), and the 4 bytes the wide stores reach beyond them.
constexpr std::size_t kMaxRunBytes = 1 + 6 * ((kLineBudget - 1) / 3) + 4;

// The six digits of a pixel's red, green and blue.
inline void PutPixel(char* out, const unsigned char* p) {
    std::memcpy(out, kHexPairs.pair[p[0]], 2);
    std::memcpy(out + 2, kHexPairs.pair[p[1]], 2);
    std::memcpy(out + 4, kHexPairs.pair[p[2]], 2);
}

// One pixel at a time.
struct NarrowDigits {
    static constexpr bool kFourAtOnce = false;
    static void PutFour(char*, const unsigned char*) {}
};

#ifdef PSDEVICE_SSSE3_SAMPLES
// Four 4-byte pixels at once: the sample text is the bulk of an image-heavy
// document, and this is about three times faster than a byte at a time.
struct Ssse3Digits {
    static constexpr bool kFourAtOnce = true;
    // The 24 digits of four pixels at out; stores reach 4 bytes further.
    __attribute__((target("ssse3"))) static void PutFour(char* out, const unsigned char* p) {
        const __m128i digits = _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                                             'a', 'b', 'c', 'd', 'e', 'f');
        const __m128i nibble = _mm_set1_epi8(0x0f);
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i high = _mm_shuffle_epi8(digits, _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble));
        const __m128i low = _mm_shuffle_epi8(digits, _mm_and_si128(bytes, nibble));
        // Eight digits a pixel; the last two (the unused byte) are dropped.
        const __m128i drop = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -1, -1, -1, -1);
        const __m128i first = _mm_shuffle_epi8(_mm_unpacklo_epi8(high, low), drop);
        const __m128i second = _mm_shuffle_epi8(_mm_unpackhi_epi8(high, low), drop);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), second);
    }
};
#endif

// The sample text of data_out, formatted into blocks.
template <class Digits>
inline void WriteSamples(FILE* stream, const unsigned char* pixels, int width, int height,
                         int bytesPerPixel) {
    const std::size_t rowBytes =
        (static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel) + 3) &
        ~static_cast<std::size_t>(3);
    // Room for the whole text (7 bytes a pixel is more than enough) up to a large block.
    const unsigned long long count = static_cast<unsigned long long>(width) * height;
    std::size_t capacity =
        count < kLargeBlock / 7 ? static_cast<std::size_t>(count) * 7 + kMaxRunBytes : kLargeBlock;
    char small[kSmallBlock];
    std::unique_ptr<char[]> large;
    if (capacity > kSmallBlock) large.reset(new (std::nothrow) char[capacity]);
    if (!large) capacity = kSmallBlock;
    char* block = large ? large.get() : small;
    // A text line holds as many pixels as keep the column counter (taking
    // bytesPerPixel a pixel from kLineBudget) at 1 or above; a newline comes
    // before each pixel that does not fit, never at the start or the end.
    const int perLine = (kLineBudget - 1) / bytesPerPixel;
    const bool fourAtOnce = Digits::kFourAtOnce && bytesPerPixel == 4;

    std::size_t used = 0;
    int onLine = 0; // runs on across row ends
    // Last row first: the image matrix puts the first row written at the bottom.
    for (int row = height - 1; row >= 0; --row) {
        const unsigned char* p = pixels + static_cast<std::size_t>(row) * rowBytes;
        int left = width;
        while (left > 0) {
            if (used > capacity - kMaxRunBytes) {
                osh_fwrite(block, used, stream);
                used = 0;
            }
            if (onLine >= perLine) {
                block[used++] = '\n';
                onLine = 0;
            }
            const int run = perLine > onLine ? std::min(left, perLine - onLine) : 1;
            char* out = block + used;
            int i = 0;
            if (fourAtOnce)
                for (; i + 4 <= run; i += 4, p += 16, out += 24) Digits::PutFour(out, p);
            for (; i < run; ++i, p += bytesPerPixel, out += 6) PutPixel(out, p);
            used += static_cast<std::size_t>(run) * 6;
            onLine += run;
            left -= run;
        }
    }
    osh_fwrite(block, used, stream);
}

using SampleWriter = void (*)(FILE*, const unsigned char*, int, int, int);

void WriteSamplesNarrow(FILE* stream, const unsigned char* pixels, int width, int height,
                        int bytesPerPixel) {
    WriteSamples<NarrowDigits>(stream, pixels, width, height, bytesPerPixel);
}

#ifdef PSDEVICE_SSSE3_SAMPLES
__attribute__((target("ssse3"), flatten)) void WriteSamplesSsse3(
    FILE* stream, const unsigned char* pixels, int width, int height, int bytesPerPixel) {
    WriteSamples<Ssse3Digits>(stream, pixels, width, height, bytesPerPixel);
}
#endif

// The fastest writer this processor runs.
SampleWriter ChooseSampleWriter() {
#ifdef PSDEVICE_SSSE3_SAMPLES
    __builtin_cpu_init();
    if (__builtin_cpu_supports("ssse3")) return WriteSamplesSsse3;
#endif
    return WriteSamplesNarrow;
}
} // namespace

namespace {
// The longest string an interpreter must support; a multiple of 3, so every
// piece holds whole pixels.
const long long kLongestString = 65535;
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
    // One row of samples a read; a row wider than a string may be (65535
    // bytes) is read in string-sized pieces, which the image takes in turn.
    PutFormat("/oneline %lld string def\n", 3 * w > kLongestString ? kLongestString : 3 * w);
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
    static const SampleWriter write = ChooseSampleWriter();
    write(outFile, pixels, width, height, bytesPerPixel);
}
