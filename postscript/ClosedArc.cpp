// The paths of chords, pies and open arcs, shared by circles and ellipses.
#include "postscript/ClosedArc.h"

#include "postscript/DocumentWriter.h"

// With wholeEnds the casts truncate toward zero and print integers, else %f reals; e.g. (3.7,
// -2.9) with op "M\n" gives "3 -2 M".
void ClosedArc::End(DocumentWriter& out, const RealPtT& point, const char* op) const {
    if (wholeEnds_)
        out.Format("%d %d %s", static_cast<int>(point.x), static_cast<int>(point.y), op);
    else
        out.Format("%f %f %s", point.x, point.y, op);
}

void ClosedArc::Center(DocumentWriter& out, const char* op) const {
    out.Format("%d %d %s", center_.x, center_.y, op);
}

void ClosedArc::TraceInterior(DocumentWriter& out) const {
    if (interiorFromStart_) End(out, start_, "M\n");
    TraceArc(out);
    // A pie adds the line to the centre before closepath; otherwise closepath itself draws the
    // chord from the arc's end back to its start.
    if (type_ == DrwArcCT_Pie) Center(out, "L\n");
    out.Text("closepath\n");
}

void ClosedArc::TraceOutline(DocumentWriter& out) const {
    if (type_ != DrwArcCT_Open) {
        // Order for closed types: from end_ (through the centre for a pie) to start_, then the arc
        // back to end_, then that first edge again before S strokes.
        End(out, end_, "M\n");
        if (type_ == DrwArcCT_Pie) Center(out, "L\n");
        End(out, start_, "L\n");
    }
    TraceArc(out);
    if (type_ == DrwArcCT_Pie)
        Center(out, "L\nS\nnewpath\n");
    else if (type_ == DrwArcCT_Chord)
        End(out, start_, "L\nS\nnewpath\n");
    else
        out.Text("S\n");
}

RealPtT ClosedArc::Written(const RealPtT& point) const {
    if (!wholeEnds_) return point;
    return RealPtT{static_cast<double>(static_cast<int>(point.x)),
                   static_cast<double>(static_cast<int>(point.y))};
}

void ClosedArc::InteriorInk(psink::StrokePath& path) const {
    // Written truncates like End, so the ink path matches the document's coordinates.
    if (interiorFromStart_) path.MoveTo(Written(start_).x, Written(start_).y);
    ArcInk(path);
    if (type_ == DrwArcCT_Pie) path.LineTo(center_.x, center_.y);
    path.Close();
}

// Mirrors TraceOutline's order, without the stroke and newpath the document needs.
void ClosedArc::OutlineInk(psink::StrokePath& path) const {
    const RealPtT start = Written(start_), end = Written(end_);
    if (type_ != DrwArcCT_Open) {
        path.MoveTo(end.x, end.y);
        if (type_ == DrwArcCT_Pie) path.LineTo(center_.x, center_.y);
        path.LineTo(start.x, start.y);
    }
    ArcInk(path);
    if (type_ == DrwArcCT_Pie)
        path.LineTo(center_.x, center_.y);
    else if (type_ == DrwArcCT_Chord)
        path.LineTo(start.x, start.y);
}
