// Polylines and polygons. Point lists are the hot path of large drawings:
// they are formatted into a block buffer and written in blocks, with the same
// bytes as one "%ld %ld M" / "%ld %ld L" line per point.
#include "host/NumericLocale.h"
#include "postscript/BlockWriter.h"
#include "postscript/PostscriptDevice.h"

namespace {
// The first point as a move, every further point as a line, then the tail
// that ends the path. The block goes out before the caller writes again.
void WritePointList(FILE* stream, const IntPtT* points, int count, const char* tail) {
    BlockWriter out(stream);
    out.MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) out.LineTo(points[i].x, points[i].y);
    out.Text(tail);
}

const int kInvisibleEdge = 99;
} // namespace

void PostscriptDevice::Polyline(IntPtT* points, int count) {
    if (!outFile) return;
    if (!points || count < 1) return;
    SelectLine(true);
    WritePointList(outFile, points, count, "S\n");
}

void PostscriptDevice::FillPolygon(IntPtT* points, int count) {
    if (!outFile) return;
    if (!points || count < 1) return;
    // Filled in the line colour; width, dash and join play no part in a fill.
    UpdateColor(lineColor);
    WritePointList(outFile, points, count, "closepath\nfill\n");
}

void PostscriptDevice::FilledPolygon(const IntPtT* points, int count) {
    if (!outFile) return;
    if (!points || count < 1) return;
    NumericLocale guard(nullptr);
    if (PaintsInterior()) {
        Put("\n% Filled polygon fill:\n");
        SelectInterior();
        // eofill closes the path itself.
        WritePointList(outFile, points, count, "eofill\nnewpath\n");
    }
    // The edge attributes are brought up to date even when no outline follows.
    SelectEdge(true);
    if (static_cast<int>(edgeType) != kInvisibleEdge)
        WritePointList(outFile, points, count, "closepath\nS\n");
}
