#include "postscript/FigureImages.h"

#include <algorithm>
#include <cstring>

#include "postscript/DocumentWriter.h"
#include "postscript/RasterCommon.h"

namespace {

// zlib's level 1 with the Up predictor: as small as any predictor on both
// photographs and synthetic pictures, at a fraction of higher levels' time
// (docs/benchmarks.md has the figures).
FlateAscii85::Settings ColourSettings() {
    FlateAscii85::Settings s;
    s.level = 1;
    s.predictor = 2;
    s.bytesPerPixel = 3;
    return s;
}

// Tile text is small and repetitive: level 6 leaves a fifth of it, in well
// under a millisecond for a sparse page.
FlateAscii85::Settings TileSettings() {
    FlateAscii85::Settings s;
    s.level = 6;
    return s;
}

} // namespace

void DocumentText::Emit(const char* text, std::size_t length) { out_.Bytes(text, length); }

bool FlateSampleEncoder::Start(int width, int height) {
    if (width < 1 || height < 0) return false;
    rowBytes_ = 3 * static_cast<std::size_t>(width);
    filled_ = 0;
    return flate_.Start(rowBytes_, height, ColourSettings());
}

unsigned char* FlateSampleEncoder::Room() {
    unsigned char* row = flate_.NextRow();
    return row ? row + filled_ : nullptr;
}

void FlateSampleEncoder::Filled(std::size_t n) {
    filled_ += n;
    if (filled_ < rowBytes_) return;
    flate_.PutRow();
    filled_ = 0;
}

void FlateSampleEncoder::RgbPixels(const unsigned char* pixels, int count, int bytesPerPixel) {
    if (!pixels || bytesPerPixel < 3) return;
    const std::size_t step = static_cast<std::size_t>(bytesPerPixel);
    while (count > 0) {
        unsigned char* out = Room();
        if (!out) return; // every row announced is in
        const int n = static_cast<int>(std::min<std::size_t>(count, (rowBytes_ - filled_) / 3));
        if (n == 0) return; // a row begun with bytes that are not whole pixels
        for (int i = 0; i < n; ++i, pixels += step, out += 3) {
            out[0] = pixels[0];
            out[1] = pixels[1];
            out[2] = pixels[2];
        }
        Filled(3 * static_cast<std::size_t>(n));
        count -= n;
    }
}

void FlateSampleEncoder::Bytes(const unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        unsigned char* out = Room();
        if (!out) return;
        const std::size_t n = std::min(count, rowBytes_ - filled_);
        std::memcpy(out, bytes, n);
        Filled(n);
        bytes += n;
        count -= n;
    }
}

void CompressedTiles::Bytes(const unsigned char* bytes, std::size_t count) {
    // The rows' hexadecimal digits, formatted a piece at a time.
    char digits[512];
    while (count > 0) {
        const std::size_t n = std::min(count, sizeof digits / 2);
        for (std::size_t i = 0; i < n; ++i) std::memcpy(digits + 2 * i, kHexPairs.pair[bytes[i]], 2);
        Program(digits, 2 * n);
        bytes += n;
        count -= n;
    }
}

void CompressedTiles::Program(const char* text, std::size_t length) {
    if (length == 0) return;
    if (state_ == State::Idle) {
        if (flate_.StartBytes(TileSettings())) {
            // Read inside one procedure: the data follow the line that runs it.
            out_.Text("{currentfile /ASCII85Decode filter dup /FlateDecode filter cvx exec "
                      "flushfile} exec\n");
            state_ = State::Compressing;
        } else {
            state_ = State::Plain;
        }
    }
    if (state_ == State::Compressing)
        flate_.Write(text, length);
    else
        out_.Bytes(text, length);
}

bool CompressedTiles::Finish() {
    if (state_ != State::Compressing) return false;
    flate_.Finish();
    state_ = State::Idle;
    return true;
}
