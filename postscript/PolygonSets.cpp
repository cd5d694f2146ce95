// Polygon sets: several polygons in one point array, with an edge flag per
// point that ends polygons and says which edges are visible. The interiors
// are filled together by the even-odd rule, so inner polygons make holes.
#include "postscript/FilledShape.h"
#include "postscript/PostscriptDevice.h"

namespace {
// The edge flags name the edge that leaves a point: to the next point
// (Hidden, Visible) or back to the polygon's first point (CloseHidden,
// CloseVisible), drawn or not.
const DrwEdgeFT kHidden = DrwEdgeFT_Hidden;
const DrwEdgeFT kVisible = DrwEdgeFT_Visible;
const DrwEdgeFT kCloseHidden = DrwEdgeFT_CloseHidden;
const DrwEdgeFT kCloseVisible = DrwEdgeFT_CloseVisible;

bool EndsPolygon(DrwEdgeFT flag) { return flag == kCloseHidden || flag == kCloseVisible; }

// The moves and lines of a trace, for the ink box; the rest of its text
// plays no part there.
struct InkTrace {
    psink::StrokePath& path;
    void MoveTo(int x, int y) { path.MoveTo(x, y); }
    void LineTo(int x, int y) { path.LineTo(x, y); }
    void Text(const char*) {}
};

// Every polygon through all its points, each closed; visibility plays no part.
template <class Out>
void TraceInteriors(Out& out, const IntPtT* points, const DrwEdgeFT* flags, int count) {
    bool newPolygon = true;
    for (int i = 0; i < count; ++i) {
        if (newPolygon) {
            out.MoveTo(points[i].x, points[i].y);
            newPolygon = false;
        } else if (flags[i - 1] == kHidden || flags[i - 1] == kVisible) {
            out.LineTo(points[i].x, points[i].y);
        }
        if (EndsPolygon(flags[i])) {
            out.Text("closepath\n");
            newPolygon = true;
        }
    }
    // The last polygon may end with the array rather than with a closing flag.
    if (!newPolygon) out.Text("closepath\n");
}

// Each run of visible edges as one stroked path; hidden edges (and edges with
// an unknown flag) are skipped by a move. A visible closing edge is an
// explicit line back to the first point, followed by the first edge once more
// when that is visible, so the corner joins like any other.
template <class Out>
void TraceEdges(Out& out, const IntPtT* points, const DrwEdgeFT* flags, int count) {
    bool newPolygon = true;
    bool pending = false; // a drawn segment not yet stroked
    int first = 0;
    for (int i = 0; i < count; ++i) {
        if (newPolygon) {
            out.MoveTo(points[i].x, points[i].y);
            first = i;
            newPolygon = false;
        } else if (flags[i - 1] == kVisible) {
            out.LineTo(points[i].x, points[i].y);
            pending = true;
        } else {
            // A hidden edge, or an unknown flag that ended the stroke: the
            // point is reached by a move, so the path has a current point.
            out.MoveTo(points[i].x, points[i].y);
        }

        const DrwEdgeFT flag = flags[i];
        if (flag == kCloseVisible) {
            out.LineTo(points[first].x, points[first].y);
            if (flags[first] == kVisible) out.LineTo(points[first + 1].x, points[first + 1].y);
            out.Text("S\n");
            pending = false;
            newPolygon = true;
        } else if (flag == kCloseHidden) {
            newPolygon = true;
            if (pending) out.Text("S\n");
            pending = false;
        } else if (flag != kVisible) {
            if (pending) out.Text("S\n");
            pending = false;
        }
    }
    // Visible edges of a last polygon that ends with the array are stroked
    // too, rather than lost to the newpath below.
    if (pending) out.Text("S\n");
    out.Text("newpath\n");
}

// The polygons of a set: interiors filled together, so inner polygons make
// holes; the visible edges stroked.
class PolygonSet final : public FilledShape {
public:
    PolygonSet(const IntPtT* points, const DrwEdgeFT* flags, int count)
        : points_(points), flags_(flags), count_(count) {}
    void TraceInterior(DocumentWriter& out) const override {
        TraceInteriors(out, points_, flags_, count_);
    }
    void TraceOutline(DocumentWriter& out) const override {
        TraceEdges(out, points_, flags_, count_);
    }
    void InteriorInk(psink::StrokePath& path) const override {
        InkTrace out{path};
        TraceInteriors(out, points_, flags_, count_);
    }
    void OutlineInk(psink::StrokePath& path) const override {
        InkTrace out{path};
        TraceEdges(out, points_, flags_, count_);
    }

private:
    const IntPtT* points_;
    const DrwEdgeFT* flags_;
    int count_;
};

const FilledShapeStyle kPolygonSetStyle = {
    "\n% Filled polygon set fill:\n", // interior comment
    "\n% Filled polygon set edge:\n", // outline comment
    "% End of filled polygon set\n\n", // end comment
    false,                            // the edge type plays no part
    true,                             // the outline selects the edge join
    true,                             // edge visibility 0 leaves the outline out
};
} // namespace

void PostscriptDevice::FilledPolygonSet(const IntPtT* points, const DrwEdgeFT* edgeFlags,
                                        int count) {
    if (!document.PageOpen()) return;
    if (count > 0 && (!points || !edgeFlags)) return;
    PaintFilled(kPolygonSetStyle, PolygonSet(points, edgeFlags, count));
}
