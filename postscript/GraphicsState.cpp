// The graphics state: colour, width, dash and join writers, their lazy
// variants that write only what differs from the record of what the document
// has in force, and the hatch selection.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/NumericLocale.h"
#include "postscript/HatchPatterns.h"
#include "postscript/PostscriptDevice.h"

namespace {
// The single-precision value nearest to 1/255; a component c is written as
// c times this value, the product formed in double precision.
const float kComponentScale = 1.0f / 255.0f;

double Component(unsigned char c) { return c * static_cast<double>(kComponentScale); }

// What "%f" prints for each of the 256 component values, formed once with a
// full stop: a colour may change with every primitive (a fill colour for each
// polygon), and formatting reals is most of what writing a colour costs.
class ComponentTexts {
public:
    ComponentTexts() {
        NumericLocale guard(nullptr);
        for (int c = 0; c < 256; ++c) {
            const int n = std::snprintf(text_[c], sizeof text_[c], "%f",
                                        Component(static_cast<unsigned char>(c)));
            length_[c] = static_cast<unsigned char>(n > 0 ? n : 0);
        }
    }
    // Writes the text of c at p; returns the end.
    char* Append(char* p, unsigned char c) const {
        std::memcpy(p, text_[c], length_[c]);
        return p + length_[c];
    }

private:
    char text_[256][16]; // at most "1.000000"
    unsigned char length_[256];
};

struct Rgb {
    unsigned char r, g, b;
};

Rgb RgbOf(const ColorValue& color) {
    short index;
    unsigned char model;
    Rgb rgb;
    color.GetColorValue(index, model, rgb.r, rgb.g, rgb.b);
    return rgb;
}

// The lines that select a hatch pattern in a colour.
void WriteHatchSelection(DocumentWriter& out, const HatchPattern& pattern, const Rgb& rgb) {
    out.Text("[/Pattern /DeviceRGB] setcolorspace\n");
    out.Format("%f %f %f HatchPtrn%s setcolor\n", Component(rgb.r), Component(rgb.g),
               Component(rgb.b), pattern.suffix);
}
} // namespace

void PostscriptDevice::SetColor(unsigned char r, unsigned char g, unsigned char b) {
    static const ComponentTexts texts;
    const std::size_t kSetRgb = sizeof " setrgbcolor\n" - 1;
    char* p = document.Room(3 * 16 + 2 + kSetRgb);
    if (!p) return;
    p = texts.Append(p, r);
    *p++ = ' ';
    p = texts.Append(p, g);
    *p++ = ' ';
    p = texts.Append(p, b);
    std::memcpy(p, " setrgbcolor\n", kSetRgb);
    document.Commit(p + kSetRgb);
}

void PostscriptDevice::SetColor(ColorValue color) {
    const Rgb rgb = RgbOf(color);
    SetColor(rgb.r, rgb.g, rgb.b);
    written.currentColor = color;
    written.currentHatch = DrwHST_None;
    written.colorKnown = true;
}

void PostscriptDevice::UpdateColor(ColorValue color) {
    const Rgb want = RgbOf(color);
    const Rgb have = RgbOf(written.currentColor);
    if (written.currentHatch != DrwHST_None || !written.colorKnown || want.r != have.r ||
        want.g != have.g || want.b != have.b) {
        SetColor(color);
    }
}

void PostscriptDevice::SetLWidth(float width) {
    // "nan" or "inf" in the page would be a PostScript error: such a width
    // is not written and the width in force stays.
    if (!std::isfinite(width)) return;
    document.Format("%.3f setlinewidth\n", static_cast<double>(width));
    written.currentLineWidth = width;
}

void PostscriptDevice::SetLType(DrwLST type) {
    const char* line;
    // The named types and the unnamed ones that share their dash.
    switch (static_cast<int>(type)) {
    case DrwLST_Dashed: case 5: case 15: line = "[110 50] 0 setdash\n"; break;
    case DrwLST_Phantom: case 6: case 11: line = "[120 50 20 50 20 50] 0 setdash\n"; break;
    case DrwLST_Centerline: case 7: case 10: case 17: line = "[120 50 20 50] 0 setdash\n"; break;
    case DrwLST_Dotted: case 13: line = "[20 60] 0 setdash\n"; break;
    case DrwLST_NoDash: case DrwLST_Invisible: line = nullptr; break; // the dash in force stays
    default: line = "[] 0 setdash\n"; break;
    }
    if (line) document.Text(line);
    written.currentLineType = type;
}

void PostscriptDevice::SetJType(DrwLJT join) {
    switch (join) {
    case DrwLJT_Round: document.Text("1 setlinejoin\n"); break;
    case DrwLJT_Bevel: document.Text("2 setlinejoin\n"); break;
    default: document.Text("0 setlinejoin\n"); break;
    }
    written.currentJoin = join;
}

void PostscriptDevice::UpdateLineInfo(float width, DrwLST type) {
    // A NaN never compares equal, so it is written (and so is every later width).
    if (!(width == written.currentLineWidth)) SetLWidth(width);
    if (type != written.currentLineType) SetLType(type);
}

void PostscriptDevice::UpdateJoinInfo(DrwLJT join) {
    if (join != written.currentJoin) SetJType(join);
}

// Selecting a hatch writes the pattern colour space and the uncoloured
// pattern in the requested colour, so hatched interiors show their hatch. A
// later setrgbcolor returns the document to plain RGB by itself.
void PostscriptDevice::UpdateHatchStyle(DrwHST style, ColorValue color) {
    NumericLocale guard(nullptr);
    const HatchPattern* recorded = FindHatchPattern(written.currentHatch);

    if (!written.colorKnown &&
        (!IsHatchStyle(style) || (style == DrwHST_None && written.currentHatch == DrwHST_None))) {
        // An erase left the document black. Nothing new is selected here, so
        // bring the document back to what the record says is in force.
        const Rgb rgb = RgbOf(written.currentColor);
        if (recorded)
            WriteHatchSelection(document, *recorded, rgb);
        else
            SetColor(rgb.r, rgb.g, rgb.b);
        written.colorKnown = true;
    }

    if (style == written.currentHatch && written.colorKnown) return;
    if (style == DrwHST_None) {
        SetColor(color);
        return;
    }
    const HatchPattern* pattern = FindHatchPattern(style);
    if (!pattern) return;
    WriteHatchSelection(document, *pattern, RgbOf(color));
    written.currentColor = color;
    written.currentHatch = style;
    written.colorKnown = true;
}

bool PostscriptDevice::PaintsInterior() const {
    return fillStyle != DrwFST_Hollow && fillStyle != DrwFST_Empty && fillStyle != DrwFST_None;
}

void PostscriptDevice::SelectInterior() {
    if (fillStyle == DrwFST_Hatch)
        UpdateHatchStyle(hatchStyle, fillColor);
    else
        UpdateColor(fillColor);
}

void PostscriptDevice::SelectEdge(bool withJoin) {
    UpdateColor(edgeColor);
    UpdateLineInfo(edgeWidth, edgeType);
    if (withJoin) UpdateJoinInfo(edgeJoin);
}

void PostscriptDevice::SelectLine(bool withJoin) {
    UpdateColor(lineColor);
    UpdateLineInfo(lineWidth, lineType);
    if (withJoin) UpdateJoinInfo(lineJoin);
}
