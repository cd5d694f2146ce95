// Conversions that hold a value within the range of the type it becomes:
// coordinates, sizes and box values computed in 64 bits or in double would
// otherwise overflow, or be undefined when converted.
#ifndef PSDEVICE_POSTSCRIPT_SATURATE_H
#define PSDEVICE_POSTSCRIPT_SATURATE_H

#include <climits>

namespace saturate {

inline int ToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Truncated toward zero; NaN becomes 0.
inline int ToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

// Below 0 becomes 0.
inline unsigned ToUnsigned(long long v) {
    if (v < 0) return 0;
    return v > 4294967295LL ? 4294967295u : static_cast<unsigned>(v);
}

// Truncated toward zero; NaN and values below 0 become 0.
inline unsigned ToUnsigned(double v) {
    if (!(v >= 0.0)) return 0;
    return v >= 4294967295.0 ? 4294967295u : static_cast<unsigned>(v);
}

} // namespace saturate

#endif
