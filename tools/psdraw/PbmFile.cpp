// PBM bitmaps, plain (P1) and raw (P4): 1 is black, which the device paints.
#include <psdevice.h>

#include <cctype>

#include "psdraw/ImageFiles.h"

namespace {
// Skips white space and # comments of the header.
int NextHeaderChar(FILE* file) {
    int c = std::fgetc(file);
    while (c != EOF) {
        if (c == '#') {
            while (c != EOF && c != '\n' && c != '\r') c = std::fgetc(file);
        } else if (!std::isspace(c)) {
            return c;
        }
        c = std::fgetc(file);
    }
    return EOF;
}

// A header number; -1 when there is none, a value above the limits (but no
// overflow) when it has too many digits.
long long HeaderNumber(FILE* file) {
    int c = NextHeaderChar(file);
    if (c == EOF || !std::isdigit(c)) return -1;
    long long value = 0;
    while (c != EOF && std::isdigit(c)) {
        if (value < 100000000000LL) value = value * 10 + (c - '0');
        c = std::fgetc(file);
    }
    // Exactly one white space character ends the number (and, in P4, the header).
    if (c != EOF && !std::isspace(c)) return -1;
    return value;
}
} // namespace

ImageStatus ReadPbm(FILE* file, bool plain, std::unique_ptr<IImg>* image, std::string* error) {
    const long long width = HeaderNumber(file);
    const long long height = width < 0 ? -1 : HeaderNumber(file);
    if (width < 0 || height < 0) {
        *error = "the PBM header is malformed";
        return ImageStatus::Unreadable;
    }
    if (!ImageSizeAllowed(width, height, error)) return ImageStatus::TooLarge;

    auto bitmap = std::make_unique<CImg1>(static_cast<int>(width), static_cast<int>(height));
    unsigned char* rows = bitmap->peekData();
    if (!rows) {
        *error = NoMemoryFor(width, height);
        return ImageStatus::Unreadable;
    }
    const size_t rowBytes = static_cast<size_t>(bitmap->GetBytesPerRow());
    if (plain) {
        for (long long y = 0; y < height; ++y) {
            for (long long x = 0; x < width; ++x) {
                int c = std::fgetc(file);
                while (c != EOF && std::isspace(c)) c = std::fgetc(file);
                if (c != '0' && c != '1') {
                    *error = c == EOF ? "the PBM data ends early"
                                      : "the PBM data holds a character other than 0 and 1";
                    return ImageStatus::Unreadable;
                }
                if (c == '1')
                    rows[y * rowBytes + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
            }
        }
    } else if (std::fread(rows, 1, rowBytes * height, file) != rowBytes * height) {
        *error = "the PBM data ends early";
        return ImageStatus::Unreadable;
    }
    ClearRowPadding(rows, static_cast<int>(width), static_cast<int>(height));
    *image = std::move(bitmap);
    return ImageStatus::Ok;
}
