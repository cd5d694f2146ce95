// Ellipses, elliptical arcs and closed elliptical arcs, each drawn through the
// prolog's ellipse procedure with the axes, rotation and parametric angles
// that the conjugate semi-diameters give.
#include <cmath>
#include <limits>

#include "host/NumericLocale.h"
#include "postscript/ClosedArc.h"
#include "postscript/CurveReach.h"
#include "postscript/PostscriptDevice.h"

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

namespace {
const char* const kWholeEllipseLine = "%f %d %d %f %f 0 360 ellipse\n";
const char* const kArcLine = "%f %d %d %f %f %f %f ellipse\n";

// A whole ellipse through the prolog's ellipse procedure.
class WholeEllipse final : public FilledShape {
public:
    WholeEllipse(const IntPtT& center, const EllipseValues& e) : center_(center), e_(e) {}
    void TraceInterior(DocumentWriter& out) const override { TraceEllipse(out); }
    void TraceOutline(DocumentWriter& out) const override {
        TraceEllipse(out);
        out.Text("closepath\nS\n");
    }
    void InteriorInk(psink::StrokePath& path) const override { InkEllipse(path); }
    void OutlineInk(psink::StrokePath& path) const override {
        InkEllipse(path);
        path.Close();
    }

private:
    void InkEllipse(psink::StrokePath& path) const {
        path.Arc(center_.x, center_.y, e_.xRadius, e_.yRadius, e_.rotation, 0, 360);
    }
    void TraceEllipse(DocumentWriter& out) const {
        out.Format(kWholeEllipseLine, e_.rotation, center_.x, center_.y, e_.xRadius, e_.yRadius);
    }

    IntPtT center_;
    EllipseValues e_;
};

// A chord, pie or open arc of an ellipse; its ends are where the rays through
// the requested points meet the ellipse.
class EllipticalClosedArc final : public ClosedArc {
public:
    EllipticalClosedArc(DrwArcCT type, const IntPtT& center, const EllipseValues& e,
                        const IntPtT& start, const IntPtT& end)
        : ClosedArc(type, center, RealPtT{double(start.x), double(start.y)},
                    RealPtT{double(end.x), double(end.y)}, true, true),
          center_(center), e_(e) {}

private:
    void TraceArc(DocumentWriter& out) const override {
        out.Format(kArcLine, e_.rotation, center_.x, center_.y, e_.xRadius, e_.yRadius,
                   e_.startAngle, e_.endAngle);
    }
    void ArcInk(psink::StrokePath& path) const override {
        path.Arc(center_.x, center_.y, e_.xRadius, e_.yRadius, e_.rotation, e_.startAngle,
                 e_.endAngle);
    }

    IntPtT center_;
    EllipseValues e_;
};
} // namespace

bool PostscriptDevice::ComputeEllipticalArc(const IntPtT& center, const IntPtT& conjugate1,
                                            const IntPtT& conjugate2, IntPtT& start, IntPtT& end,
                                            EllipseValues& e) {
    ConjugateEllipse(&center, &conjugate1, &conjugate2, &e.yRadius, &e.xRadius, &e.rotation,
                     &start, &end, &e.startAngle, &e.endAngle);
    return e.ArcUsable() && e.WithinReach(center, pointsPerPixel);
}

void PostscriptDevice::Ellipse(IntPtT* center, IntPtT* conjugate1, IntPtT* conjugate2) {
    if (!document.PageOpen()) return;
    if (!center || !conjugate1 || !conjugate2) return;
    NumericLocale guard(nullptr);

    EllipseValues e;
    ConjugateEllipse(center, conjugate1, conjugate2, &e.yRadius, &e.xRadius, &e.rotation,
                     nullptr, nullptr, nullptr, nullptr);
    if (!e.ShapeUsable() || !e.WithinReach(*center, pointsPerPixel)) return;
    PaintFilled(kWholeCurveStyle, WholeEllipse(*center, e));
}

void PostscriptDevice::EllipticalArc(const IntPtT& center, const IntPtT& conjugate1,
                                     const IntPtT& conjugate2, const IntPtT& start,
                                     const IntPtT& end) {
    if (!document.PageOpen()) return;
    NumericLocale guard(nullptr);
    // Only the angles are used; the moved points are not.
    IntPtT s = start;
    IntPtT t = end;
    EllipseValues e;
    if (!ComputeEllipticalArc(center, conjugate1, conjugate2, s, t, e)) return;

    SelectEdge(true);
    document.Format(kArcLine, e.rotation, center.x, center.y, e.xRadius, e.yRadius,
                    e.startAngle, e.endAngle);
    document.Text("S\n");
    if (figure) {
        psink::StrokePath path(CurrentPen());
        path.Arc(center.x, center.y, e.xRadius, e.yRadius, e.rotation, e.startAngle, e.endAngle);
        AddStroke(path);
    }
}

void PostscriptDevice::EllipticalArcClose(const IntPtT& center, const IntPtT& conjugate1,
                                          const IntPtT& conjugate2, const IntPtT& start,
                                          const IntPtT& end, DrwArcCT closeType) {
    if (!document.PageOpen()) return;
    if (closeType == DrwArcCT_Full) {
        IntPtT c = center;
        IntPtT c1 = conjugate1;
        IntPtT c2 = conjugate2;
        Ellipse(&c, &c1, &c2); // virtual: a derived device draws its own ellipse
        return;
    }
    NumericLocale guard(nullptr);
    IntPtT s = start;
    IntPtT t = end;
    EllipseValues e;
    if (!ComputeEllipticalArc(center, conjugate1, conjugate2, s, t, e)) return;
    PaintFilled(kClosedArcStyle, EllipticalClosedArc(closeType, center, e, s, t));
}
