// Clip rectangles and erasing. The record of what the document has in force
// follows the document across a clip: it is saved with the gsave and brought
// back with the grestore.
#include <cstring>

#include "host/NumericLocale.h"
#include "postscript/PostscriptDevice.h"

void PostscriptDevice::SetClipRect(IntRectT* rect) {
    if (!outFile) return;
    if (!rect) {
        // With no clip open, a grestore would undo the page's own scale.
        if (clipStack.empty()) return;
        Put("%Restore previous clip rectangle\n");
        Put("grestore\n");
        const WrittenState& saved = clipStack.back();
        currentColor = saved.color;
        currentHatch = saved.hatch;
        currentLineWidth = saved.lineWidth;
        currentLineType = saved.lineType;
        currentJoin = saved.join;
        std::memcpy(currentFont, saved.font, sizeof currentFont);
        currentFontHeight = saved.fontHeight;
        colorStale = saved.colorStale;
        clipStack.pop_back();
        return;
    }

    WrittenState saved;
    saved.color = currentColor;
    saved.hatch = currentHatch;
    saved.lineWidth = currentLineWidth;
    saved.lineType = currentLineType;
    saved.join = currentJoin;
    std::memcpy(saved.font, currentFont, sizeof saved.font);
    saved.fontHeight = currentFontHeight;
    saved.colorStale = colorStale;
    clipStack.push_back(saved);

    const long xa = rect->corner[0].x;
    const long ya = rect->corner[0].y;
    const long xb = rect->corner[2].x;
    const long yb = rect->corner[2].y;
    Put("gsave\n");
    Put("/ClippingPath\n");
    Put("  { newpath\n");
    PutFormat("    %ld %ld moveto\n", xa, ya);
    PutFormat("    %ld %ld lineto\n", xa, yb);
    PutFormat("    %ld %ld lineto\n", xb, yb);
    PutFormat("    %ld %ld lineto\n", xb, ya);
    Put("    closepath\n");
    Put("  } def\n");
    Put("ClippingPath clip\n");
    Put("newpath\n");
}

void PostscriptDevice::EraseArea(int x0, int y0, int x1, int y1, unsigned int) {
    if (!outFile) return;
    NumericLocale guard(nullptr);
    Put("1 setgray\n");
    PutFormat("%ld %ld M\n", static_cast<long>(x0), static_cast<long>(y0));
    PutFormat("%ld %ld L\n", static_cast<long>(x0), static_cast<long>(y1));
    PutFormat("%ld %ld L\n", static_cast<long>(x1), static_cast<long>(y1));
    PutFormat("%ld %ld L\n", static_cast<long>(x1), static_cast<long>(y0));
    Put("closepath\n");
    Put("fill\n");
    Put("0 setgray\n");
    // The document now paints black whatever the record says.
    colorStale = true;
}
