// The painter of filled shapes: every filled primitive (polygon, polygon set,
// circle, closed arc, ellipse, closed elliptical arc) comes here with its
// style and its paths.
#include "host/NumericLocale.h"
#include "postscript/FilledShape.h"
#include "postscript/PostscriptDevice.h"

void PostscriptDevice::PaintFilled(const FilledShapeStyle& style, const FilledShape& shape) {
    // One switch of the numeric locale for all the reals the shape writes.
    NumericLocale guard(nullptr);
    if (PaintsInterior()) {
        if (style.interiorComment) document.Text(style.interiorComment);
        SelectInterior();
        shape.TraceInterior(document);
        document.Text("eofill\nnewpath\n");
        if (figure) {
            psink::StrokePath path;
            shape.InteriorInk(path);
            AddFill(path);
        }
    }
    if (!style.edgeVisibilityCounts || edgeVisible) {
        if (style.outlineComment) document.Text(style.outlineComment);
        // The edge attributes are brought up to date even when no outline follows.
        SelectEdge(style.outlineSelectsJoin);
        if (!(style.invisibleEdgeHidesOutline && edgeType == DrwLST_Invisible)) {
            shape.TraceOutline(document);
            if (figure) {
                psink::StrokePath path(CurrentPen());
                shape.OutlineInk(path);
                AddStroke(path);
            }
        }
    }
    if (style.endComment) document.Text(style.endComment);
}
