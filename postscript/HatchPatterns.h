// The hatch patterns: one table from which the prolog's pattern definitions,
// the name a selection writes, and the range of valid styles all come. A new
// pattern is one more row (and its enumerator in framework/Enums.h).
#ifndef PSDEVICE_POSTSCRIPT_HATCHPATTERNS_H
#define PSDEVICE_POSTSCRIPT_HATCHPATTERNS_H

#include "framework/Enums.h"

struct HatchPattern {
    DrwHST style;
    // The suffix of the drawing procedure "Ptrn<suffix>" and of the pattern
    // "HatchPtrn<suffix>" the prolog defines.
    const char* suffix;
    // The procedure's body: strokes within the 9 x 9 cell, or other procedures.
    const char* procedure;
    int step; // distance between repeated cells
};

// In the order the prolog defines them.
inline constexpr HatchPattern kHatchPatterns[] = {
    {DrwHST_Vertical, "VL", "0 0 moveto 0 9 lineto stroke", 9},
    {DrwHST_Horizontal, "HL", "0 9 moveto 9 9 lineto stroke", 9},
    {DrwHST_PositiveSlope, "SPL", "0 0 moveto 9 9 lineto stroke", 8},
    {DrwHST_NegativeSlope, "SNL", "0 9 moveto 9 0 lineto stroke", 8},
    {DrwHST_Cross, "CVL", "PtrnVL PtrnHL", 9},
    {DrwHST_DiagonalCross, "CSL", "PtrnSPL PtrnSNL", 9},
};

// The pattern of a style; null for DrwHST_None and for any value not in the table.
inline const HatchPattern* FindHatchPattern(DrwHST style) {
    for (const HatchPattern& pattern : kHatchPatterns)
        if (pattern.style == style) return &pattern;
    return nullptr;
}

// Whether a style can be selected: plain colour or a pattern of the table.
inline bool IsHatchStyle(DrwHST style) {
    return style == DrwHST_None || FindHatchPattern(style) != nullptr;
}

#endif
