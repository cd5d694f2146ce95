// Hexadecimal sample text: the bulk of an image-heavy document, so pixels are
// formatted straight into the document writer's buffer, four at a time where
// the processor allows.
#include <algorithm>
#include <cstring>

#include "postscript/DocumentWriter.h"
#include "postscript/RasterCommon.h"
#include "postscript/SampleEncoder.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define PSDEVICE_SSSE3_SAMPLES 1
#include <tmmintrin.h>
#endif

namespace {
// The most one run of a line takes: a newline, the digits of the longest
// line (11 pixels of 3 bytes), and the 4 bytes the wide stores reach beyond them.
constexpr std::size_t kMaxRunBytes = 1 + 6 * 11 + 4;
// Room taken from the writer at a time: runs are formatted until it is
// nearly full, so the writer is asked once per some thousands of pixels.
constexpr std::size_t kChunk = 64 * 1024;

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
// Four 4-byte pixels at once, about three times faster than a byte at a time.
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

template <class Digits>
inline void WriteRgbPixels(DocumentWriter& writer, const unsigned char* p, int left,
                           int bytesPerPixel, int perLine, int& lineCount) {
    const bool fourAtOnce = Digits::kFourAtOnce && bytesPerPixel == 4;
    // A local count: stores through the text pointer could otherwise touch it.
    int onLine = lineCount;
    while (left > 0) {
        char* const start = writer.Room(kChunk);
        if (!start) break;
        char* const limit = start + (kChunk - kMaxRunBytes);
        char* out = start;
        while (left > 0 && out <= limit) {
            if (onLine >= perLine) {
                *out++ = '\n';
                onLine = 0;
            }
            const int run = perLine > onLine ? std::min(left, perLine - onLine) : 1;
            int i = 0;
            if (fourAtOnce)
                for (; i + 4 <= run; i += 4, p += 16, out += 24) Digits::PutFour(out, p);
            for (; i < run; ++i, p += bytesPerPixel, out += 6) PutPixel(out, p);
            onLine += run;
            left -= run;
        }
        writer.Commit(out);
    }
    lineCount = onLine;
}

using RunWriter = void (*)(DocumentWriter&, const unsigned char*, int, int, int, int&);

void WriteRgbPixelsNarrow(DocumentWriter& writer, const unsigned char* p, int count,
                          int bytesPerPixel, int perLine, int& onLine) {
    WriteRgbPixels<NarrowDigits>(writer, p, count, bytesPerPixel, perLine, onLine);
}

#ifdef PSDEVICE_SSSE3_SAMPLES
__attribute__((target("ssse3"), flatten)) void WriteRgbPixelsSsse3(
    DocumentWriter& writer, const unsigned char* p, int count, int bytesPerPixel, int perLine,
    int& onLine) {
    WriteRgbPixels<Ssse3Digits>(writer, p, count, bytesPerPixel, perLine, onLine);
}
#endif

// The fastest writer this processor runs.
RunWriter ChooseRunWriter() {
#ifdef PSDEVICE_SSSE3_SAMPLES
    __builtin_cpu_init();
    if (__builtin_cpu_supports("ssse3")) return WriteRgbPixelsSsse3;
#endif
    return WriteRgbPixelsNarrow;
}
} // namespace

void HexSampleEncoder::RgbPixels(const unsigned char* pixels, int count, int bytesPerPixel) {
    if (!pixels || count < 1 || bytesPerPixel < 3) return;
    static const RunWriter write = ChooseRunWriter();
    write(out_, pixels, count, bytesPerPixel, pixelsPerLine_, onLine_);
}

void HexSampleEncoder::Bytes(const unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        const std::size_t n = std::min(count, DocumentWriter::kCapacity / 2);
        char* out = out_.Room(2 * n);
        if (!out) return;
        for (std::size_t i = 0; i < n; ++i, out += 2) std::memcpy(out, kHexPairs.pair[bytes[i]], 2);
        out_.Commit(out);
        bytes += n;
        count -= n;
    }
}

void HexSampleEncoder::EndRow() { out_.Bytes("\n", 1); }

void HexSampleEncoder::Program(const char* text, std::size_t length) { out_.Bytes(text, length); }
