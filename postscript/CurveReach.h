// How far from the page's origin a curve may reach. Interpreters build curves
// in device space with fixed-point coordinates and give up on the whole page
// (limitcheck) once a curve reaches some millions of device pixels out, while
// straight lines they clip. A circle, arc or ellipse reaching further out
// than kCurveReach points cannot be placed and is left out; that is some
// 1,480 km from the origin, far off any sheet.
#ifndef PSDEVICE_POSTSCRIPT_CURVEREACH_H
#define PSDEVICE_POSTSCRIPT_CURVEREACH_H

#include <cmath>

namespace pscurve {

constexpr double kCurveReach = 4194304.0; // 2^22 points

// Whether a curve within reach pixels of the centre (x, y), on a page of
// pointsPerPixel, stays within kCurveReach points of the origin. A NaN
// anywhere makes it unplaceable.
inline bool WithinReach(double x, double y, double reach, double pointsPerPixel) {
    const double scale = std::fabs(pointsPerPixel);
    const double r = std::fabs(reach);
    return (std::fabs(x) + r) * scale <= kCurveReach && (std::fabs(y) + r) * scale <= kCurveReach;
}

} // namespace pscurve

#endif
