// Closed arcs of circles and ellipses: an arc closed by its chord (DrwArcCT_Chord)
// or by the two lines to the centre (DrwArcCT_Pie), or left open
// (DrwArcCT_Open). The two curves differ only in how the arc itself is
// written and in how the ends are given.
#ifndef PSDEVICE_POSTSCRIPT_CLOSEDARC_H
#define PSDEVICE_POSTSCRIPT_CLOSEDARC_H

#include "framework/Enums.h"
#include "framework/Geometry.h"
#include "postscript/FilledShape.h"

// No comments; an invisible edge type leaves the outline out; the outline
// selects the edge join.
inline constexpr FilledShapeStyle kClosedArcStyle = {nullptr, nullptr, nullptr,
                                                     true, true, false};

class ClosedArc : public FilledShape {
public:
    // start and end: the arc's ends. With wholeEnds they are whole pixels and
    // written as such; otherwise as reals. With interiorFromStart the
    // interior's path begins with a move to the start (the arc itself does not
    // begin a path of its own there).
    ClosedArc(DrwArcCT type, const IntPtT& center, const RealPtT& start, const RealPtT& end,
              bool wholeEnds, bool interiorFromStart)
        : type_(type), center_(center), start_(start), end_(end), wholeEnds_(wholeEnds),
          interiorFromStart_(interiorFromStart) {}

    void TraceInterior(DocumentWriter& out) const override;
    // Never closed with closepath: the chord (or the line to the centre) is
    // traced twice instead.
    void TraceOutline(DocumentWriter& out) const override;
    void InteriorInk(psink::StrokePath& path) const override;
    void OutlineInk(psink::StrokePath& path) const override;

protected:
    ~ClosedArc() = default;
    // The arc from start to end, as one line of the document.
    virtual void TraceArc(DocumentWriter& out) const = 0;
    virtual void ArcInk(psink::StrokePath& path) const = 0;

private:
    void End(DocumentWriter& out, const RealPtT& point, const char* op) const;
    void Center(DocumentWriter& out, const char* op) const;
    // An end as the document has it: whole pixels are truncated.
    RealPtT Written(const RealPtT& point) const;

    DrwArcCT type_;
    IntPtT center_;
    RealPtT start_;
    RealPtT end_;
    bool wholeEnds_;
    bool interiorFromStart_;
};

#endif
