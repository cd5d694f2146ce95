// Circles, circular arcs and closed circular arcs, drawn with the document's
// own arc and arcn operators.
#include <cmath>

#include "host/NumericLocale.h"
#include "postscript/Angles.h"
#include "postscript/CurveReach.h"
#include "postscript/PostscriptDevice.h"

namespace {
using psangles::kDegreesPerRadian;
using psangles::kRadiansPerDegree;

// A clockwise arc from 0 to 0.001 degrees: the whole circle but for a gap
// that a following closepath closes.
const char* const kFullCircle = "%d %d %d 0 .001 arcn\n";
// Centre, radius, start and end angle in degrees.
const char* const kArcLine = "%d %d %d %f %f arc\n";

const int kInvisibleEdge = 99;

// The direction from the centre to a point, in degrees within (-180, 180].
// The differences are formed in double, where they are exact and cannot
// overflow.
double Direction(const IntPtT& center, const IntPtT& point) {
    const double dy = static_cast<double>(point.y) - center.y;
    const double dx = static_cast<double>(point.x) - center.x;
    return std::atan2(dy, dx) * kDegreesPerRadian;
}

// Angles beyond this magnitude are brought into range before they are written.
const double kLargestWrittenAngle = 1e5;

// arc sweeps counterclockwise from start to end, raising end by whole turns
// while it is below start. An interpreter walks a sweep of millions of turns
// (or gives up on the value), although the picture is at most one circle.
// Huge angles are therefore reduced to the same start direction and the same
// sweep, capped at one turn; moderate angles are written as they come.
void BoundArcAngles(double& start, double& end) {
    if (std::fabs(start) <= kLargestWrittenAngle && std::fabs(end) <= kLargestWrittenAngle)
        return;
    double sweep = end - start;
    if (!(sweep >= 0.0)) {
        sweep = std::fmod(sweep, 360.0); // in (-360, 0]: raise by one turn
        if (sweep < 0.0) sweep += 360.0;
    }
    if (!(sweep <= 360.0)) sweep = 360.0; // also an infinite difference
    start = std::fmod(start, 360.0);
    end = start + sweep;
}

// The point of the circle in the direction of angle (degrees).
RealPtT OnCircle(const IntPtT& center, int radius, double angle) {
    const double r = radius;
    const double radians = angle * kRadiansPerDegree;
    return RealPtT{center.x + r * std::cos(radians), center.y + r * std::sin(radians)};
}
} // namespace

void PostscriptDevice::Circle(IntPtT* center, int radius) {
    if (!outFile) return;
    if (!center || !pscurve::WithinReach(center->x, center->y, radius, pointsPerPixel)) return;
    SelectEdge(false);
    Put("\n% Circle start:\n");
    PutFormat(kFullCircle, center->x, center->y, radius);
    Put("closepath\nS\n");
    Put("\n% Circle end\n");
}

void PostscriptDevice::FilledCircle(const IntPtT& center, int radius) {
    if (!outFile) return;
    if (!pscurve::WithinReach(center.x, center.y, radius, pointsPerPixel)) return;
    NumericLocale guard(nullptr);
    if (PaintsInterior()) {
        SelectInterior();
        PutFormat(kFullCircle, center.x, center.y, radius);
        Put("eofill\nnewpath\n");
    }
    // The outline is stroked whatever the edge type.
    SelectEdge(false);
    PutFormat(kFullCircle, center.x, center.y, radius);
    Put("closepath\nS\n");
}

void PostscriptDevice::Arc(IntPtT* center, int radius, double startAngle, double endAngle) {
    if (!outFile) return;
    // A nan or inf would reach the page as an undefined name.
    if (!center || !std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
    if (!pscurve::WithinReach(center->x, center->y, radius, pointsPerPixel)) return;
    BoundArcAngles(startAngle, endAngle);
    NumericLocale guard(nullptr);
    SelectLine(false);
    PutFormat(kArcLine, center->x, center->y, radius, startAngle, endAngle);
    Put("S\n");
}

void PostscriptDevice::CircularArc(const IntPtT& center, int radius, const IntPtT& start,
                                   const IntPtT& end) {
    if (!outFile) return;
    if (!pscurve::WithinReach(center.x, center.y, radius, pointsPerPixel)) return;
    NumericLocale guard(nullptr);
    SelectLine(false);
    // Only the directions of the two points matter; arc itself sweeps
    // counterclockwise from the first angle to the second.
    PutFormat(kArcLine, center.x, center.y, radius, Direction(center, start),
              Direction(center, end));
    Put("S\n");
}

void PostscriptDevice::ArcClose(const IntPtT& center, int radius, const IntPtT& start,
                                const IntPtT& end, DrwArcCT closeType) {
    if (!outFile) return;
    const int type = static_cast<int>(closeType);
    if (type == 3) {
        // Through the virtual interface, so a derived device's circle is used.
        FilledCircle(center, radius);
        return;
    }
    // An unknown close type has no path to finish; drawing half of one would
    // leave it for the next stroke to pick up.
    if (type < 0 || type > 2) return;
    if (!pscurve::WithinReach(center.x, center.y, radius, pointsPerPixel)) return;
    const bool pie = type == 2;

    const double a1 = Direction(center, start);
    const double a2 = Direction(center, end);
    NumericLocale guard(nullptr);

    if (PaintsInterior()) {
        SelectInterior();
        PutFormat(kArcLine, center.x, center.y, radius, a1, a2);
        if (pie) PutFormat("%d %d L\n", center.x, center.y);
        Put("closepath\n");
        Put("eofill\n");
        Put("newpath\n");
    }

    SelectEdge(true);
    if (static_cast<int>(edgeType) == kInvisibleEdge) return;

    // The arc's ends from the angles, so they lie exactly on the circle.
    const RealPtT e = OnCircle(center, radius, a2);
    const RealPtT p = OnCircle(center, radius, a1);
    if (type != 0) {
        PutFormat("%f %f M\n", e.x, e.y);
        if (pie) PutFormat("%d %d L\n", center.x, center.y);
        PutFormat("%f %f L\n", p.x, p.y);
    }
    PutFormat(kArcLine, center.x, center.y, radius, a1, a2);
    if (pie)
        PutFormat("%d %d L\nS\nnewpath\n", center.x, center.y);
    else if (type == 1)
        PutFormat("%f %f L\nS\nnewpath\n", p.x, p.y);
    else
        Put("S\n");
}
