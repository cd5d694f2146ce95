// The graphics state: colour, width, dash and join writers, their lazy
// variants that write only what differs from the record of what the document
// has in force, and the hatch selection.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/NumericLocale.h"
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

const char* HatchPatternName(int style) {
    switch (style) {
    case 1: return "HatchPtrnHL";
    case 2: return "HatchPtrnVL";
    case 3: return "HatchPtrnSPL";
    case 4: return "HatchPtrnSNL";
    case 5: return "HatchPtrnCVL";
    case 6: return "HatchPtrnCSL";
    default: return nullptr;
    }
}
} // namespace

void PostscriptDevice::SetColor(unsigned char r, unsigned char g, unsigned char b) {
    static const ComponentTexts texts;
    char* p = lineBuffer;
    p = texts.Append(p, r);
    *p++ = ' ';
    p = texts.Append(p, g);
    *p++ = ' ';
    p = texts.Append(p, b);
    std::memcpy(p, " setrgbcolor\n", sizeof " setrgbcolor\n");
    Put(lineBuffer);
}

void PostscriptDevice::SetColor(ColorValue color) {
    const Rgb rgb = RgbOf(color);
    SetColor(rgb.r, rgb.g, rgb.b);
    currentColor = color;
    currentHatch = static_cast<DrwHST>(0);
    colorStale = false;
}

void PostscriptDevice::UpdateColor(ColorValue color) {
    const Rgb want = RgbOf(color);
    const Rgb have = RgbOf(currentColor);
    if (currentHatch != 0 || colorStale || want.r != have.r || want.g != have.g ||
        want.b != have.b) {
        SetColor(color);
    }
}

void PostscriptDevice::SetLWidth(float width) {
    // "nan" or "inf" in the page would be a PostScript error: such a width
    // is not written and the width in force stays.
    if (!std::isfinite(width)) return;
    NumericLocale guard(nullptr);
    PutFormat("%.3f setlinewidth\n", static_cast<double>(width));
    currentLineWidth = width;
}

void PostscriptDevice::SetLType(DrwLST type) {
    const char* line;
    switch (static_cast<int>(type)) {
    case 1: case 5: case 15: line = "[110 50] 0 setdash\n"; break;
    case 2: case 6: case 11: line = "[120 50 20 50 20 50] 0 setdash\n"; break;
    case 3: case 7: case 10: case 17: line = "[120 50 20 50] 0 setdash\n"; break;
    case 9: case 13: line = "[20 60] 0 setdash\n"; break;
    case 8: case 99: line = nullptr; break; // the dash in force stays
    default: line = "[] 0 setdash\n"; break;
    }
    if (line) Put(line);
    currentLineType = type;
}

void PostscriptDevice::SetJType(DrwLJT join) {
    switch (static_cast<int>(join)) {
    case 3: Put("1 setlinejoin\n"); break;
    case 4: Put("2 setlinejoin\n"); break;
    default: Put("0 setlinejoin\n"); break;
    }
    currentJoin = join;
}

void PostscriptDevice::UpdateLineInfo(float width, DrwLST type) {
    // A NaN never compares equal, so it is written (and so is every later width).
    if (!(width == currentLineWidth)) SetLWidth(width);
    if (type != currentLineType) SetLType(type);
}

void PostscriptDevice::UpdateJoinInfo(DrwLJT join) {
    if (join != currentJoin) SetJType(join);
}

// Selecting a hatch writes the pattern colour space and the uncoloured
// pattern in the requested colour, so hatched interiors show their hatch. A
// later setrgbcolor returns the document to plain RGB by itself.
void PostscriptDevice::UpdateHatchStyle(DrwHST style, ColorValue color) {
    NumericLocale guard(nullptr);
    const int s = static_cast<int>(style);
    const bool known = s >= 0 && s <= 6;

    if (colorStale && (!known || (s == 0 && currentHatch == 0))) {
        // An erase left the document black. Nothing new is selected here, so
        // bring the document back to what the record says is in force.
        const Rgb rgb = RgbOf(currentColor);
        const char* pattern = HatchPatternName(static_cast<int>(currentHatch));
        if (pattern) {
            Put("[/Pattern /DeviceRGB] setcolorspace\n");
            PutFormat("%f %f %f %s setcolor\n", Component(rgb.r), Component(rgb.g),
                      Component(rgb.b), pattern);
        } else {
            SetColor(rgb.r, rgb.g, rgb.b);
        }
        colorStale = false;
    }

    if (style == currentHatch && !colorStale) return;
    if (s == 0) {
        SetColor(color);
        return;
    }
    const char* pattern = HatchPatternName(s);
    if (!pattern) return;
    const Rgb rgb = RgbOf(color);
    Put("[/Pattern /DeviceRGB] setcolorspace\n");
    PutFormat("%f %f %f %s setcolor\n", Component(rgb.r), Component(rgb.g), Component(rgb.b),
              pattern);
    currentColor = color;
    currentHatch = style;
    colorStale = false;
}

bool PostscriptDevice::PaintsInterior() const {
    const int style = static_cast<int>(fillStyle);
    return style != 0 && style != 4 && style != 7;
}

void PostscriptDevice::SelectInterior() {
    if (static_cast<int>(fillStyle) == 3)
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
