// Circles, circular arcs and closed circular arcs, drawn with the document's
// own arc and arcn operators.
#include <cmath>

#include "host/NumericLocale.h"
#include "postscript/Angles.h"
#include "postscript/ClosedArc.h"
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

// The whole circle as kFullCircle draws it.
void InkCircle(psink::StrokePath& path, const IntPtT& center, int radius) {
    path.Arc(center.x, center.y, radius, radius, 0, 0, 0.001, true);
}

// A whole circle: arcn leaves a gap that closepath closes for the outline.
class WholeCircle final : public FilledShape {
public:
    WholeCircle(const IntPtT& center, int radius) : center_(center), radius_(radius) {}
    void TraceInterior(DocumentWriter& out) const override {
        out.Format(kFullCircle, center_.x, center_.y, radius_);
    }
    void TraceOutline(DocumentWriter& out) const override {
        out.Format(kFullCircle, center_.x, center_.y, radius_);
        out.Text("closepath\nS\n");
    }
    void InteriorInk(psink::StrokePath& path) const override { InkCircle(path, center_, radius_); }
    void OutlineInk(psink::StrokePath& path) const override {
        InkCircle(path, center_, radius_);
        path.Close();
    }

private:
    IntPtT center_;
    int radius_;
};

// A chord, pie or open arc of a circle. The arc's ends are taken from the
// angles, so they lie exactly on the circle.
class CircularClosedArc final : public ClosedArc {
public:
    CircularClosedArc(DrwArcCT type, const IntPtT& center, int radius, double startAngle,
                      double endAngle)
        : ClosedArc(type, center, OnCircle(center, radius, startAngle),
                    OnCircle(center, radius, endAngle), false, false),
          center_(center), radius_(radius), startAngle_(startAngle), endAngle_(endAngle) {}

private:
    void TraceArc(DocumentWriter& out) const override {
        out.Format(kArcLine, center_.x, center_.y, radius_, startAngle_, endAngle_);
    }
    void ArcInk(psink::StrokePath& path) const override {
        path.Arc(center_.x, center_.y, radius_, radius_, 0, startAngle_, endAngle_);
    }

    IntPtT center_;
    int radius_;
    double startAngle_;
    double endAngle_;
};
} // namespace

void PostscriptDevice::Circle(IntPtT* center, int radius) {
    if (!document.PageOpen()) return;
    if (!center || !pscurve::WithinReach(center->x, center->y, radius, pointsPerPixel)) return;
    SelectEdge(false);
    document.Text("\n% Circle start:\n");
    document.Format(kFullCircle, center->x, center->y, radius);
    document.Text("closepath\nS\n");
    document.Text("\n% Circle end\n");
    if (figure) {
        psink::StrokePath path(CurrentPen());
        InkCircle(path, *center, radius);
        path.Close();
        AddStroke(path);
    }
}

void PostscriptDevice::FilledCircle(const IntPtT& center, int radius) {
    if (!document.PageOpen()) return;
    if (!pscurve::WithinReach(center.x, center.y, radius, pointsPerPixel)) return;
    PaintFilled(kWholeCurveStyle, WholeCircle(center, radius));
}

void PostscriptDevice::Arc(IntPtT* center, int radius, double startAngle, double endAngle) {
    if (!document.PageOpen()) return;
    // A nan or inf would reach the page as an undefined name.
    if (!center || !std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
    if (!pscurve::WithinReach(center->x, center->y, radius, pointsPerPixel)) return;
    BoundArcAngles(startAngle, endAngle);
    NumericLocale guard(nullptr);
    SelectLine(false);
    document.Format(kArcLine, center->x, center->y, radius, startAngle, endAngle);
    document.Text("S\n");
    if (figure) {
        psink::StrokePath path(CurrentPen());
        path.Arc(center->x, center->y, radius, radius, 0, startAngle, endAngle);
        AddStroke(path);
    }
}

void PostscriptDevice::CircularArc(const IntPtT& center, int radius, const IntPtT& start,
                                   const IntPtT& end) {
    if (!document.PageOpen()) return;
    if (!pscurve::WithinReach(center.x, center.y, radius, pointsPerPixel)) return;
    NumericLocale guard(nullptr);
    SelectLine(false);
    // Only the directions of the two points matter; arc itself sweeps
    // counterclockwise from the first angle to the second.
    document.Format(kArcLine, center.x, center.y, radius, Direction(center, start),
                    Direction(center, end));
    document.Text("S\n");
    if (figure) {
        psink::StrokePath path(CurrentPen());
        path.Arc(center.x, center.y, radius, radius, 0, Direction(center, start),
                 Direction(center, end));
        AddStroke(path);
    }
}

void PostscriptDevice::ArcClose(const IntPtT& center, int radius, const IntPtT& start,
                                const IntPtT& end, DrwArcCT closeType) {
    if (!document.PageOpen()) return;
    if (closeType == DrwArcCT_Full) {
        // Through the virtual interface, so a derived device's circle is used.
        FilledCircle(center, radius);
        return;
    }
    // An unknown close type has no path to finish; drawing half of one would
    // leave it for the next stroke to pick up.
    if (closeType != DrwArcCT_Open && closeType != DrwArcCT_Chord && closeType != DrwArcCT_Pie)
        return;
    if (!pscurve::WithinReach(center.x, center.y, radius, pointsPerPixel)) return;
    PaintFilled(kClosedArcStyle, CircularClosedArc(closeType, center, radius,
                                                   Direction(center, start),
                                                   Direction(center, end)));
}
