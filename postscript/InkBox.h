// The ink box: the union of everything a document paints, in device pixels,
// kept as the document is written so that a figure can state the box of its
// ink rather than of its window. Strokes count with their width, the round
// caps the setup sets and the joins in force (mitre tips up to the miter
// limit); fills, images and erases count with their area; text with the
// font's box; each shape is cut by the clip rectangles in force.
#ifndef PSDEVICE_POSTSCRIPT_INKBOX_H
#define PSDEVICE_POSTSCRIPT_INKBOX_H

#include <vector>

namespace psink {

// A box in device pixels (or points, after conversion). Empty while min > max.
struct Box {
    double minX, minY, maxX, maxY;

    static Box None() { return Box{1.0, 1.0, -1.0, -1.0}; }
    bool Empty() const { return !(minX <= maxX && minY <= maxY); }
    void Add(double x, double y);
    void Add(const Box& other);
    // The part of this box inside clip; an empty box when they do not meet.
    Box Cut(const Box& clip) const;
};

// The PostScript join codes.
enum class Join { Mitre = 0, Round = 1, Bevel = 2 };

// How a path is stroked. The caps are always round (the setup sets them).
struct Pen {
    double halfWidth = 0.0;
    Join join = Join::Round;
    double miterLimit = 10.0;
    // Dashes end anywhere with round caps, so every corner may carry a cap.
    bool dashed = false;
};

// A path as the document builds it: lines, and arcs of circles and of
// ellipses, in subpaths. Arcs follow PostScript's arc and arcn: a line joins
// the current point to the arc's start. The boxes grow as the path does, so
// a path of any length takes no more memory than a short one.
class StrokePath {
public:
    // pen: how the path will be stroked (a path only filled takes any).
    explicit StrokePath(const Pen& pen = Pen());

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    // An arc of the ellipse with semi-axes rx, ry, turned by rotation degrees
    // about (cx, cy), from parametric angle start to end (degrees), counter-
    // clockwise unless clockwise is set. A circle has rx == ry and rotation 0.
    void Arc(double cx, double cy, double rx, double ry, double rotation, double start,
             double end, bool clockwise = false);
    void Close();

    // What a stroke of the path covers, at most (the box is exact where
    // round caps or joins, mitres, or straight lines are outermost).
    Box StrokeBox() const;
    // What a fill of the path covers: the box of its points and arcs.
    Box FillBox() const { return fill_; }

private:
    struct Piece {
        double x0, y0, x1, y1;     // ends
        double dx0, dy0, dx1, dy1; // directions leaving the start and reaching the end
        Box box;                   // the piece itself (a line's ends, an arc's extremes)
        bool line;
    };
    void AddPiece(const Piece& piece);
    void StartSubpath(double x, double y);
    // The caps of an open subpath with pieces.
    void AddCaps(Box& box) const;

    Pen pen_;
    Box stroke_ = Box::None();
    Box fill_ = Box::None();
    bool hasPoint_ = false;
    double curX_ = 0.0, curY_ = 0.0;
    // The subpath being built.
    double startX_ = 0.0, startY_ = 0.0;
    bool hasPieces_ = false;
    bool closed_ = false;
    bool dot_ = false; // a line of no length alone so far: a dot, unless more follows
    double firstX_ = 0.0, firstY_ = 0.0, firstDx_ = 0.0, firstDy_ = 0.0;
    double lastX_ = 0.0, lastY_ = 0.0, lastDx_ = 0.0, lastDy_ = 0.0;
};

// A text run of count characters in Courier of size height (device pixels),
// starting at (x, y), turned by degrees about that point.
Box TextBox(double x, double y, double height, double degrees, long count);

// The accumulated ink and the clips in force.
class InkBox {
public:
    // Nothing painted, no clip.
    void Reset();
    bool Empty() const { return ink_.Empty(); }
    const Box& Ink() const { return ink_; }

    // A clip rectangle from (x0, y0) to (x1, y1), either way round; it
    // narrows the clip in force until the matching PopClip.
    void PushClip(double x0, double y0, double x1, double y1);
    void PopClip();

    // Adds what was painted, cut by the clip in force.
    void Add(const Box& painted);
    // Whether the ink holds all of box already: adding it changes nothing.
    bool Covers(const Box& box) const {
        return !ink_.Empty() && box.minX >= ink_.minX && box.maxX <= ink_.maxX &&
               box.minY >= ink_.minY && box.maxY <= ink_.maxY;
    }

private:
    Box ink_ = Box::None();
    std::vector<Box> clips_; // each the intersection of those below it
};

// The box stated in a figure's header, in points.
struct StatedBox {
    int llx, lly, urx, ury;          // contains the hi-res box
    double hiLlx, hiLly, hiUrx, hiUry;
};

// The ink box in points on a page of scale points per pixel (the setup
// applies no translation). The integer box is the hi-res box rounded
// outward; both are held within the int range.
StatedBox ToPoints(const Box& ink, double scale);

// The box of an empty drawing: one point square at (x, y), which every
// consumer takes (a box of no area makes some of them fail).
StatedBox EmptyBoxAt(double x, double y);

} // namespace psink

#endif
