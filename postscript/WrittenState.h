// What the document has in force: the colour, hatch, width, dash, join and
// font its last commands set. Writers compare a request with this record and
// write only what differs. A clip's gsave takes a snapshot and its grestore
// restores it; a new page, and an erase for the colour, forget.
#ifndef PSDEVICE_POSTSCRIPT_WRITTENSTATE_H
#define PSDEVICE_POSTSCRIPT_WRITTENSTATE_H

#include "framework/Enums.h"
#include "host/ColorValue.h"

struct WrittenState {
    ColorValue currentColor;          // colour last written
    // False once the document paints with something other than the record
    // says (an erase left it black): the next colour request writes.
    bool colorKnown = true;
    DrwHST currentHatch = DrwHST_None; // hatch selected; None: plain colour
    float currentLineWidth = 0.0f;     // width last written, device pixels
    DrwLST currentLineType = DrwLST_Solid; // line type last requested through SetLType
    DrwLJT currentJoin = DrwLJT_Mitre;     // join last requested through SetJType
    char currentFont[256] = {};        // font name last written
    int currentFontHeight = 0;         // font size last written

    WrittenState Snapshot() const { return *this; }
    void Restore(const WrittenState& saved) { *this = saved; }
    // A new page: no colour, hatch or font is in force yet. The setup then
    // writes the width, dash, join and colour and records them.
    void Forget() {
        colorKnown = false;
        currentHatch = DrwHST_None;
        currentFont[0] = '\0';
        currentFontHeight = 0;
    }
    // The document's colour is no longer the recorded one.
    void ForgetColor() { colorKnown = false; }
};

#endif
