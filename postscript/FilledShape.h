// Filled shapes: how a filled primitive differs from the others, as data, and
// the paths it writes. PostscriptDevice::PaintFilled (Paint.cpp) paints every
// filled shape the same way: the interior, then the outline.
#ifndef PSDEVICE_POSTSCRIPT_FILLEDSHAPE_H
#define PSDEVICE_POSTSCRIPT_FILLEDSHAPE_H

#include "postscript/InkBox.h"

class DocumentWriter;

struct FilledShapeStyle {
    const char* interiorComment; // written before the interior; null: none
    const char* outlineComment;  // written before the outline's attributes; null: none
    const char* endComment;      // written after both; null: none
    // Whether the edge type DrwLST_Invisible leaves the outline out (its
    // attributes are still brought up to date).
    bool invisibleEdgeHidesOutline;
    // Whether the outline selects the edge join as well as colour, width and dash.
    bool outlineSelectsJoin;
    // Whether edge visibility 0 leaves the outline, and its attributes, out.
    bool edgeVisibilityCounts;
};

// Circles and ellipses: no comments; the outline is stroked whatever the
// edge type, without selecting the join.
inline constexpr FilledShapeStyle kWholeCurveStyle = {nullptr, nullptr, nullptr,
                                                      false, false, false};

// The paths of one filled shape.
class FilledShape {
public:
    // The interior's path; the painter fills it by the even-odd rule.
    virtual void TraceInterior(DocumentWriter& out) const = 0;
    // The outline's path, stroked, with whatever ends it.
    virtual void TraceOutline(DocumentWriter& out) const = 0;
    // The same two paths, for a figure's ink box.
    virtual void InteriorInk(psink::StrokePath& path) const = 0;
    virtual void OutlineInk(psink::StrokePath& path) const = 0;

protected:
    ~FilledShape() = default;
};

#endif
