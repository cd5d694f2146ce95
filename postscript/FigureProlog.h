// The texts that make a figure (an EPSF-3.0 document for embedding) differ
// from a page's: the header with its box lines reserved at a fixed width and
// filled in at close, and the prolog's private dictionary, in which the
// operators the figure uses are bound to the interpreter's own, so that a
// document that embeds the figure and redefines moveto or stroke does not
// change it.
#ifndef PSDEVICE_POSTSCRIPT_FIGUREPROLOG_H
#define PSDEVICE_POSTSCRIPT_FIGUREPROLOG_H

#include <cstddef>

#include "postscript/InkBox.h"

namespace psfigure {

extern const char* const kVersionLine; // "%!PS-Adobe-3.0 EPSF-3.0\n"

// Both box lines, each padded with spaces to a fixed width whatever the
// numbers: written once at the start and overwritten in place at close.
constexpr std::size_t kBoxLineLength = 63;      // "%%BoundingBox: " + 4 ints + spaces + "\n"
constexpr std::size_t kHiResBoxLineLength = 84; // "%%HiResBoundingBox: " + 4 reals ...
constexpr std::size_t kBoxLinesLength = kBoxLineLength + kHiResBoxLineLength;
// Formats both lines into out (at least kBoxLinesLength + 1 bytes) and
// returns kBoxLinesLength. Reals print with a full stop under any locale.
std::size_t FormatBoxLines(const psink::StatedBox& box, char* out);

// "%%LanguageLevel: N\n" for a level from 1 to 3 (others are taken as 2).
const char* LanguageLevelLine(int level);

// Opens the figure's private dictionary and binds the operators the prolog
// and the page body call by name; written right after "%%BeginProlog".
extern const char* const kPrivateDictionary;
// A line of the page's prolog as the figure writes it: the procedures that
// are one operator (M, L, R, S) become that operator, bound; any other line
// stays as it is.
const char* FigureLine(const char* pageLine);
// Closes the private dictionary; written after the setup's grestore.
extern const char* const kPrivateDictionaryEnd;
// The figure's setup fixes the miter limit, which the ink box assumes.
extern const char* const kMiterLimitLine;
constexpr double kMiterLimit = 10.0;

} // namespace psfigure

#endif
