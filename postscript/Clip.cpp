// Clip rectangles and erasing. The record of what the document has in force
// follows the document across a clip: a snapshot is taken with the gsave and
// restored with the grestore.
#include "postscript/PostscriptDevice.h"

void PostscriptDevice::SetClipRect(IntRectT* rect) {
    if (!document.PageOpen()) return;
    if (!rect) {
        // With no clip open, a grestore would undo the page's own scale.
        if (clipStack.empty()) return;
        document.Text("%Restore previous clip rectangle\n");
        document.Text("grestore\n");
        written.Restore(clipStack.back());
        clipStack.pop_back();
        ink.PopClip();
        return;
    }

    clipStack.push_back(written.Snapshot());
    ink.PushClip(rect->corner[0].x, rect->corner[0].y, rect->corner[2].x, rect->corner[2].y);

    const long xa = rect->corner[0].x;
    const long ya = rect->corner[0].y;
    const long xb = rect->corner[2].x;
    const long yb = rect->corner[2].y;
    document.Text("gsave\n");
    document.Text("/ClippingPath\n");
    document.Text("  { newpath\n");
    document.Format("    %ld %ld moveto\n", xa, ya);
    document.Format("    %ld %ld lineto\n", xa, yb);
    document.Format("    %ld %ld lineto\n", xb, yb);
    document.Format("    %ld %ld lineto\n", xb, ya);
    document.Text("    closepath\n");
    document.Text("  } def\n");
    document.Text("ClippingPath clip\n");
    document.Text("newpath\n");
}

void PostscriptDevice::EraseArea(int x0, int y0, int x1, int y1, unsigned int) {
    if (!document.PageOpen()) return;
    document.Text("1 setgray\n");
    document.MoveTo(x0, y0);
    document.LineTo(x0, y1);
    document.LineTo(x1, y1);
    document.LineTo(x1, y0);
    document.Text("closepath\n");
    document.Text("fill\n");
    document.Text("0 setgray\n");
    // White paint is paint: an embedding document's drawing under it is covered.
    if (figure) {
        psink::Box box = psink::Box::None();
        box.Add(x0, y0);
        box.Add(x1, y1);
        ink.Add(box);
    }
    // The document now paints black whatever the record says.
    written.ForgetColor();
}
