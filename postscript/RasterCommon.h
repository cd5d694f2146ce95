// Helpers the raster writers share: the hexadecimal digit pairs of the
// sample text and the check of a target rectangle.
#ifndef PSDEVICE_POSTSCRIPT_RASTERCOMMON_H
#define PSDEVICE_POSTSCRIPT_RASTERCOMMON_H

#include "framework/Geometry.h"

// The two lower-case hexadecimal digits of each byte, high nibble first.
struct HexPairs {
    char pair[256][2];
    constexpr HexPairs() : pair() {
        for (int i = 0; i < 256; ++i) {
            pair[i][0] = "0123456789abcdef"[i >> 4];
            pair[i][1] = "0123456789abcdef"[i & 15];
        }
    }
};
inline constexpr HexPairs kHexPairs{};

// A target is drawable unless its width or height is negative by more than
// one (a width of 0 means "the image's own size"); such a target would
// otherwise read as a huge unsigned size.
inline bool IsDrawableTarget(const IntRectT& target) {
    return static_cast<long long>(target.corner[3].x) - target.corner[0].x + 1 >= 0 &&
           static_cast<long long>(target.corner[1].y) - target.corner[0].y + 1 >= 0;
}

#endif
