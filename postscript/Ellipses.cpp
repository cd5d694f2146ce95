// Ellipses, elliptical arcs and closed elliptical arcs, each drawn through the
// prolog's ellipse procedure with the axes, rotation and parametric angles
// that the conjugate semi-diameters give.
#include <cmath>
#include <limits>

#include "host/NumericLocale.h"
#include "postscript/CurveReach.h"
#include "postscript/PostscriptDevice.h"

namespace {
// The geometry's outputs start as "not computed": a degenerate ellipse leaves
// them so, an invalid one leaves a radius that is zero or not a number, and
// the arc's angles are written only for a valid ellipse. A shape or arc that
// is not usable is not drawn at all, so no uncomputed value reaches the page.
struct EllipseValues {
    double yRadius = std::numeric_limits<double>::quiet_NaN();
    double xRadius = std::numeric_limits<double>::quiet_NaN();
    double rotation = std::numeric_limits<double>::quiet_NaN();
    double startAngle = std::numeric_limits<double>::quiet_NaN();
    double endAngle = std::numeric_limits<double>::quiet_NaN();

    bool ShapeUsable() const {
        return std::isfinite(rotation) && std::isfinite(xRadius) && xRadius > 0 &&
               std::isfinite(yRadius) && yRadius > 0;
    }
    bool ArcUsable() const {
        return ShapeUsable() && std::isfinite(startAngle) && std::isfinite(endAngle);
    }
    // Whether the shape about center stays where interpreters place curves.
    bool WithinReach(const IntPtT& center, double pointsPerPixel) const {
        return pscurve::WithinReach(center.x, center.y, std::fmax(xRadius, yRadius),
                                    pointsPerPixel);
    }
};

const char* const kWholeEllipseLine = "%f %d %d %f %f 0 360 ellipse\n";
const char* const kArcLine = "%f %d %d %f %f %f %f ellipse\n";
} // namespace

void PostscriptDevice::Ellipse(IntPtT* center, IntPtT* conjugate1, IntPtT* conjugate2) {
    if (!outFile) return;
    if (!center || !conjugate1 || !conjugate2) return;
    NumericLocale guard(nullptr);

    EllipseValues e;
    ConjugateEllipse(center, conjugate1, conjugate2, &e.yRadius, &e.xRadius, &e.rotation,
                     nullptr, nullptr, nullptr, nullptr);
    if (!e.ShapeUsable() || !e.WithinReach(*center, pointsPerPixel)) return;

    // Formatted again for each use: the attribute writers reuse lineBuffer.
    auto wholeEllipse = [&] {
        PutFormat(kWholeEllipseLine, e.rotation, center->x, center->y, e.xRadius, e.yRadius);
    };

    if (PaintsInterior()) {
        SelectInterior();
        wholeEllipse();
        Put("eofill\n");
        Put("newpath\n");
    }
    // The outline is drawn whatever the edge visibility says.
    SelectEdge(false);
    wholeEllipse();
    Put("closepath\nS\n");
}

void PostscriptDevice::EllipticalArc(const IntPtT& center, const IntPtT& conjugate1,
                                     const IntPtT& conjugate2, const IntPtT& start,
                                     const IntPtT& end) {
    if (!outFile) return;
    NumericLocale guard(nullptr);

    // Only the angles are used; the moved points are not.
    IntPtT s = start;
    IntPtT t = end;
    EllipseValues e;
    ConjugateEllipse(&center, &conjugate1, &conjugate2, &e.yRadius, &e.xRadius, &e.rotation, &s,
                     &t, &e.startAngle, &e.endAngle);
    if (!e.ArcUsable() || !e.WithinReach(center, pointsPerPixel)) return;

    SelectEdge(true);
    PutFormat(kArcLine, e.rotation, center.x, center.y, e.xRadius, e.yRadius, e.startAngle,
              e.endAngle);
    Put("S\n");
}

void PostscriptDevice::EllipticalArcClose(const IntPtT& center, const IntPtT& conjugate1,
                                          const IntPtT& conjugate2, const IntPtT& start,
                                          const IntPtT& end, DrwArcCT closeType) {
    if (!outFile) return;
    NumericLocale guard(nullptr);
    const int type = static_cast<int>(closeType);

    if (type == 3) {
        IntPtT c = center;
        IntPtT c1 = conjugate1;
        IntPtT c2 = conjugate2;
        Ellipse(&c, &c1, &c2); // virtual: a derived device draws its own ellipse
        return;
    }

    // S and E become the points where the rays through start and end meet
    // the ellipse; the chord and pie lines run to them.
    IntPtT S = start;
    IntPtT E = end;
    EllipseValues e;
    ConjugateEllipse(&center, &conjugate1, &conjugate2, &e.yRadius, &e.xRadius, &e.rotation, &S,
                     &E, &e.startAngle, &e.endAngle);
    if (!e.ArcUsable() || !e.WithinReach(center, pointsPerPixel)) return;

    auto arc = [&] {
        PutFormat(kArcLine, e.rotation, center.x, center.y, e.xRadius, e.yRadius, e.startAngle,
                  e.endAngle);
    };

    if (PaintsInterior()) {
        SelectInterior();
        PutFormat("%d %d M\n", S.x, S.y);
        arc();
        if (type == 2) PutFormat("%d %d L\n", center.x, center.y);
        Put("closepath\n");
        Put("eofill\n");
        Put("newpath\n");
    }

    SelectEdge(true);
    if (static_cast<int>(edgeType) == 99) return; // no outline

    // Never closed with closepath: the chord (or the line to the centre) is
    // traced twice instead.
    if (type != 0) {
        PutFormat("%d %d M\n", E.x, E.y);
        if (type == 2) PutFormat("%d %d L\n", center.x, center.y);
        PutFormat("%d %d L\n", S.x, S.y);
    }
    arc();
    if (type == 2)
        PutFormat("%d %d L\nS\nnewpath\n", center.x, center.y);
    else if (type == 1)
        PutFormat("%d %d L\nS\nnewpath\n", S.x, S.y);
    else
        Put("S\n");
}
