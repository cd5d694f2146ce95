// Polylines and polygons. Point lists are the hot path of large drawings:
// each point goes into the document writer's buffer as one "%ld %ld M" /
// "%ld %ld L" line.
#include "postscript/FilledShape.h"
#include "postscript/PostscriptDevice.h"

namespace {
// The first point as a move, every further point as a line.
void WritePointList(DocumentWriter& out, const IntPtT* points, int count) {
    out.MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) out.LineTo(points[i].x, points[i].y);
}

// Whether there is a point list to draw.
bool HasPoints(const IntPtT* points, int count) { return points && count >= 1; }

// A polygon: its interior by the even-odd rule (eofill closes the path
// itself), its outline closed explicitly.
class Polygon final : public FilledShape {
public:
    Polygon(const IntPtT* points, int count) : points_(points), count_(count) {}
    void TraceInterior(DocumentWriter& out) const override {
        WritePointList(out, points_, count_);
    }
    void TraceOutline(DocumentWriter& out) const override {
        WritePointList(out, points_, count_);
        out.Text("closepath\nS\n");
    }
    void InteriorInk(psink::StrokePath& path) const override { InkPoints(path); }
    void OutlineInk(psink::StrokePath& path) const override {
        InkPoints(path);
        path.Close();
    }

private:
    void InkPoints(psink::StrokePath& path) const {
        path.MoveTo(points_[0].x, points_[0].y);
        for (int i = 1; i < count_; ++i) path.LineTo(points_[i].x, points_[i].y);
    }

    const IntPtT* points_;
    int count_;
};

const FilledShapeStyle kPolygonStyle = {
    "\n% Filled polygon fill:\n", // interior comment
    nullptr,                      // outline comment
    nullptr,                      // end comment
    true,                         // an invisible edge type leaves the outline out
    true,                         // the outline selects the edge join
    false,                        // edge visibility plays no part
};
} // namespace

void PostscriptDevice::Polyline(IntPtT* points, int count) {
    if (!document.PageOpen() || !HasPoints(points, count)) return;
    SelectLine(true);
    WritePointList(document, points, count);
    document.Text("S\n");
    AddStrokedPoints(points, count, false);
}

void PostscriptDevice::FillPolygon(IntPtT* points, int count) {
    // Filled in the line colour; width, dash and join play no part in a fill.
    if (!document.PageOpen() || !HasPoints(points, count)) return;
    UpdateColor(lineColor);
    WritePointList(document, points, count);
    document.Text("closepath\nfill\n");
    if (figure) {
        psink::Box box = psink::Box::None();
        for (int i = 0; i < count; ++i) box.Add(points[i].x, points[i].y);
        ink.Add(box);
    }
}

void PostscriptDevice::FilledPolygon(const IntPtT* points, int count) {
    if (!document.PageOpen() || !HasPoints(points, count)) return;
    PaintFilled(kPolygonStyle, Polygon(points, count));
}
