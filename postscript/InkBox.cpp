// The ink box's geometry: strokes with their joins and caps, arcs by their
// extreme points, text by the font's box, and the clip in force.
#include "postscript/InkBox.h"

#include <algorithm>
#include <cmath>

namespace psink {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadians = kPi / 180.0;
// Shorter lines (in pixels) are taken as points: their direction is noise.
constexpr double kNoLength = 1e-6;

// Courier: every character advances 600/1000 of the size; the font's box.
constexpr double kAdvance = 0.600;
constexpr double kFontLeft = -0.023, kFontBottom = -0.250, kFontRight = 0.715,
                 kFontTop = 0.805;

bool Unit(double& dx, double& dy) {
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0) || !std::isfinite(length)) return false;
    dx /= length;
    dy /= length;
    return true;
}

// A point of the ellipse arc at parametric angle t (radians).
struct EllipseFrame {
    double cx, cy, rx, ry, cosR, sinR;
    void At(double t, double& x, double& y) const {
        const double u = rx * std::cos(t), v = ry * std::sin(t);
        x = cx + u * cosR - v * sinR;
        y = cy + u * sinR + v * cosR;
    }
    // The direction of travel at t, counter-clockwise.
    void Tangent(double t, double& dx, double& dy) const {
        const double u = -rx * std::sin(t), v = ry * std::cos(t);
        dx = u * cosR - v * sinR;
        dy = u * sinR + v * cosR;
    }
};

// Whether angle a (radians) lies on the sweep from start over sweep (>= 0).
bool OnSweep(double a, double start, double sweep) {
    if (sweep >= 2.0 * kPi) return true;
    double d = std::fmod(a - start, 2.0 * kPi);
    if (d < 0.0) d += 2.0 * kPi;
    return d <= sweep;
}

int Clamped(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

double Clamp(double v) {
    if (!(v == v)) return 0.0;
    return std::min(2147483647.0, std::max(-2147483648.0, v));
}
} // namespace

void Box::Add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (Empty()) {
        minX = maxX = x;
        minY = maxY = y;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

void Box::Add(const Box& other) {
    if (other.Empty()) return;
    Add(other.minX, other.minY);
    Add(other.maxX, other.maxY);
}

Box Box::Cut(const Box& clip) const {
    if (Empty() || clip.Empty()) return None();
    Box cut{std::max(minX, clip.minX), std::max(minY, clip.minY), std::min(maxX, clip.maxX),
            std::min(maxY, clip.maxY)};
    return cut.Empty() ? None() : cut;
}

namespace {
void AddDisc(Box& box, double x, double y, double r) {
    box.Add(x - r, y - r);
    box.Add(x + r, y + r);
}

// The join of a piece reaching (x, y) in direction (ax, ay) with one leaving
// it in direction (bx, by).
// Whether the box already holds everything within reach of (x, y). Most
// corners of a large drawing lie inside it: they are passed over at once.
bool Holds(const Box& box, double x, double y, double reach) {
    return x - reach >= box.minX && x + reach <= box.maxX && y - reach >= box.minY &&
           y + reach <= box.maxY;
}

void AddJoin(Box& box, const Pen& pen, double x, double y, double ax, double ay, double bx,
             double by) {
    const double hw = pen.halfWidth;
    // No join reaches further than a mitre at the limit.
    if (Holds(box, x, y, hw * std::max(1.0, pen.miterLimit))) return;
    const bool known = Unit(ax, ay) && Unit(bx, by);
    if (pen.dashed || pen.join == Join::Round || !known) {
        AddDisc(box, x, y, hw);
        return;
    }
    if (pen.join == Join::Bevel) return; // within the pieces' own outlines
    // The mitre: its length over the width is 1 / sin(phi / 2), phi the
    // angle between the pieces; beyond the limit it is bevelled.
    const double sinHalf = std::sqrt(std::max(0.0, (1.0 + ax * bx + ay * by) / 2.0));
    if (!(sinHalf > 0.0) || 1.0 / sinHalf > pen.miterLimit) return;
    double ox = ax - bx, oy = ay - by; // the outer bisector
    if (!Unit(ox, oy)) return;         // straight on: no corner
    const double reach = hw / sinHalf;
    box.Add(x + ox * reach, y + oy * reach);
}
} // namespace

StrokePath::StrokePath(const Pen& pen) : pen_(pen) {
    pen_.halfWidth = std::fabs(pen.halfWidth);
    if (!std::isfinite(pen_.halfWidth)) pen_.halfWidth = 0.0;
}

void StrokePath::AddCaps(Box& box) const {
    if (dot_) AddDisc(box, startX_, startY_, pen_.halfWidth);
    if (!hasPieces_ || closed_) return;
    AddDisc(box, firstX_, firstY_, pen_.halfWidth); // round caps
    AddDisc(box, lastX_, lastY_, pen_.halfWidth);
}

void StrokePath::StartSubpath(double x, double y) {
    AddCaps(stroke_);
    startX_ = x;
    startY_ = y;
    hasPieces_ = false;
    closed_ = false;
    dot_ = false;
    hasPoint_ = true;
    curX_ = x;
    curY_ = y;
}

void StrokePath::MoveTo(double x, double y) { StartSubpath(x, y); }

void StrokePath::AddPiece(const Piece& q) {
    if (!hasPoint_) StartSubpath(q.x0, q.y0);
    // After closepath a new subpath starts at the closed one's start.
    if (closed_) StartSubpath(startX_, startY_);
    dot_ = false;
    const double hw = pen_.halfWidth;
    if (q.line && (Holds(stroke_, q.x0, q.y0, hw) && Holds(stroke_, q.x1, q.y1, hw))) {
        // Within what the path covers already.
    } else if (q.line && (q.dx0 != 0.0 || q.dy0 != 0.0)) {
        // The segment's outline: its ends moved by half the width either side.
        double ux = q.dx0, uy = q.dy0;
        Unit(ux, uy);
        const double nx = -uy * hw, ny = ux * hw;
        stroke_.Add(q.x0 + nx, q.y0 + ny);
        stroke_.Add(q.x0 - nx, q.y0 - ny);
        stroke_.Add(q.x1 + nx, q.y1 + ny);
        stroke_.Add(q.x1 - nx, q.y1 - ny);
    } else if (!q.box.Empty()) {
        stroke_.Add(q.box.minX - hw, q.box.minY - hw);
        stroke_.Add(q.box.maxX + hw, q.box.maxY + hw);
    }
    fill_.Add(q.box);
    if (hasPieces_) {
        AddJoin(stroke_, pen_, q.x0, q.y0, lastDx_, lastDy_, q.dx0, q.dy0);
    } else {
        firstX_ = q.x0;
        firstY_ = q.y0;
        firstDx_ = q.dx0;
        firstDy_ = q.dy0;
        hasPieces_ = true;
    }
    lastX_ = q.x1;
    lastY_ = q.y1;
    lastDx_ = q.dx1;
    lastDy_ = q.dy1;
    curX_ = q.x1;
    curY_ = q.y1;
}

void StrokePath::LineTo(double x, double y) {
    if (!hasPoint_) {
        MoveTo(x, y); // lineto without a current point is an error; nothing painted
        return;
    }
    Piece p{};
    p.x0 = closed_ ? startX_ : curX_;
    p.y0 = closed_ ? startY_ : curY_;
    p.x1 = x;
    p.y1 = y;
    // A line of no length (or one left by rounding, before an arc that
    // starts where the path is) adds no corner; alone it is a dot.
    if ((x - p.x0) * (x - p.x0) + (y - p.y0) * (y - p.y0) < kNoLength * kNoLength) {
        if (!hasPieces_ && !closed_) dot_ = true;
        return;
    }
    // Directions stay as they are; they are made unit only where used.
    p.dx0 = x - p.x0;
    p.dy0 = y - p.y0;
    p.dx1 = p.dx0;
    p.dy1 = p.dy0;
    p.box = Box::None();
    p.box.Add(p.x0, p.y0);
    p.box.Add(x, y);
    p.line = true;
    AddPiece(p);
}

void StrokePath::Arc(double cx, double cy, double rx, double ry, double rotation, double start,
                     double end, bool clockwise) {
    if (!std::isfinite(start) || !std::isfinite(end)) return;
    const EllipseFrame e{cx, cy, std::fabs(rx), std::fabs(ry), std::cos(rotation * kRadians),
                         std::sin(rotation * kRadians)};
    // The sweep as arc and arcn take it: the end moves by whole turns until
    // it lies on the arc's side of the start.
    double sweep = clockwise ? start - end : end - start;
    if (sweep < 0.0) {
        sweep = std::fmod(sweep, 360.0);
        if (sweep < 0.0) sweep += 360.0;
    }
    const double a0 = start * kRadians;
    const double s = std::min(sweep, 360.0) * kRadians;
    const double a1 = clockwise ? a0 - s : a0 + s;
    // The same arc swept counter-clockwise from `from`.
    const double from = clockwise ? a1 : a0;

    Piece p{};
    e.At(a0, p.x0, p.y0);
    e.At(a1, p.x1, p.y1);
    if (hasPoint_)
        LineTo(p.x0, p.y0);
    else
        MoveTo(p.x0, p.y0);
    e.Tangent(a0, p.dx0, p.dy0);
    e.Tangent(a1, p.dx1, p.dy1);
    if (clockwise) {
        p.dx0 = -p.dx0;
        p.dy0 = -p.dy0;
        p.dx1 = -p.dx1;
        p.dy1 = -p.dy1;
    }
    if (!Unit(p.dx0, p.dy0)) p.dx0 = p.dy0 = 0.0;
    if (!Unit(p.dx1, p.dy1)) p.dx1 = p.dy1 = 0.0;

    p.box = Box::None();
    p.box.Add(p.x0, p.y0);
    p.box.Add(p.x1, p.y1);
    // The parametric angles where x and y are extreme, and their opposites.
    const double tx = std::atan2(-e.ry * e.sinR, e.rx * e.cosR);
    const double ty = std::atan2(e.ry * e.cosR, e.rx * e.sinR);
    for (double t : {tx, tx + kPi, ty, ty + kPi}) {
        if (!OnSweep(t, from, s)) continue;
        double x, y;
        e.At(t, x, y);
        p.box.Add(x, y);
    }
    p.line = false;
    AddPiece(p);
}

void StrokePath::Close() {
    if (!hasPoint_ || closed_) return;
    if (!hasPieces_) return; // a lone point: nothing to close, nothing painted
    if (curX_ != startX_ || curY_ != startY_) LineTo(startX_, startY_);
    AddJoin(stroke_, pen_, firstX_, firstY_, lastDx_, lastDy_, firstDx_, firstDy_);
    closed_ = true;
    curX_ = startX_;
    curY_ = startY_;
}

Box StrokePath::StrokeBox() const {
    Box box = stroke_;
    AddCaps(box);
    return box;
}

Box TextBox(double x, double y, double height, double degrees, long count) {
    Box box = Box::None();
    if (count < 1 || !(height != 0.0)) return box;
    const double h = height;
    const double left = kFontLeft * h, bottom = kFontBottom * h;
    const double right = (kAdvance * static_cast<double>(count - 1) + kFontRight) * h;
    const double top = kFontTop * h;
    const double c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
    for (double u : {left, right})
        for (double v : {bottom, top}) box.Add(x + u * c - v * s, y + u * s + v * c);
    return box;
}

void InkBox::Reset() {
    ink_ = Box::None();
    clips_.clear();
}

void InkBox::PushClip(double x0, double y0, double x1, double y1) {
    Box clip = Box::None();
    clip.Add(x0, y0);
    clip.Add(x1, y1);
    // A rectangle with a coordinate that is not a number clips everything.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        clip = Box::None();
    if (!clips_.empty()) clip = clip.Cut(clips_.back());
    clips_.push_back(clip);
}

void InkBox::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void InkBox::Add(const Box& painted) {
    if (painted.Empty()) return;
    ink_.Add(clips_.empty() ? painted : painted.Cut(clips_.back()));
}

StatedBox ToPoints(const Box& ink, double scale) {
    Box points = Box::None();
    points.Add(ink.minX * scale, ink.minY * scale);
    points.Add(ink.maxX * scale, ink.maxY * scale);
    StatedBox b;
    // Rounded outward to the thousandth that the header prints.
    b.hiLlx = Clamp(std::floor(points.minX * 1000.0) / 1000.0);
    b.hiLly = Clamp(std::floor(points.minY * 1000.0) / 1000.0);
    b.hiUrx = Clamp(std::ceil(points.maxX * 1000.0) / 1000.0);
    b.hiUry = Clamp(std::ceil(points.maxY * 1000.0) / 1000.0);
    b.llx = Clamped(std::floor(b.hiLlx));
    b.lly = Clamped(std::floor(b.hiLly));
    b.urx = Clamped(std::ceil(b.hiUrx));
    b.ury = Clamped(std::ceil(b.hiUry));
    return b;
}

StatedBox EmptyBoxAt(double x, double y) {
    StatedBox b;
    b.llx = Clamped(std::floor(Clamp(x)));
    b.lly = Clamped(std::floor(Clamp(y)));
    if (b.llx == 2147483647) --b.llx;
    if (b.lly == 2147483647) --b.lly;
    b.urx = b.llx + 1;
    b.ury = b.lly + 1;
    b.hiLlx = b.llx;
    b.hiLly = b.lly;
    b.hiUrx = b.urx;
    b.hiUry = b.ury;
    return b;
}

} // namespace psink
