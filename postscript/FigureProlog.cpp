// Figure header lines and the private dictionary of its prolog.
#include "postscript/FigureProlog.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace psfigure {

const char* const kVersionLine = "%!PS-Adobe-3.0 EPSF-3.0\n";

namespace {
// A hi-res value as "%.3f" prints it, with a full stop whatever the locale:
// formed from integers, so no locale is consulted.
int FormatThousandths(char* out, std::size_t size, double v) {
    // A NaN is the only value unequal to itself, so a NaN prints as 0.000.
    if (!(v == v)) v = 0.0;
    const double scaled = std::round(std::fabs(v) * 1000.0);
    // Capping at 9e15 thousandths keeps the cast within long long; anything larger prints as
    // 9000000000000.000.
    const long long thousandths = static_cast<long long>(scaled > 9e15 ? 9e15 : scaled);
    // The sign is written only when the rounded value is nonzero, so -0.0004 prints as 0.000;
    // -1.2345 rounds to 1235 thousandths and prints as -1.235.
    return std::snprintf(out, size, "%s%lld.%03lld", (v < 0 && thousandths > 0) ? "-" : "",
                         thousandths / 1000, thousandths % 1000);
}

// Pads line (length n, no newline yet) with spaces to width - 1 and ends it.
void Pad(char* line, int n, std::size_t width) {
    // A failed snprintf returns a negative count, taken as an empty line; overlong text is cut, so
    // the newline always lands at width - 1 and each line keeps its fixed width.
    if (n < 0) n = 0;
    if (static_cast<std::size_t>(n) > width - 1) n = static_cast<int>(width - 1);
    std::memset(line + n, ' ', width - 1 - static_cast<std::size_t>(n));
    line[width - 1] = '\n';
}
} // namespace

// The two lines always total kBoxLinesLength bytes whatever the numbers, which lets StateFigureBox
// overwrite the header's reserved bytes in place.
std::size_t FormatBoxLines(const psink::StatedBox& box, char* out) {
    char line[128];
    int n = std::snprintf(line, sizeof line, "%%%%BoundingBox: %d %d %d %d", box.llx, box.lly,
                          box.urx, box.ury);
    Pad(line, n, kBoxLineLength);
    std::memcpy(out, line, kBoxLineLength);

    char v[4][32];
    FormatThousandths(v[0], sizeof v[0], box.hiLlx);
    FormatThousandths(v[1], sizeof v[1], box.hiLly);
    FormatThousandths(v[2], sizeof v[2], box.hiUrx);
    FormatThousandths(v[3], sizeof v[3], box.hiUry);
    n = std::snprintf(line, sizeof line, "%%%%HiResBoundingBox: %s %s %s %s", v[0], v[1], v[2],
                      v[3]);
    Pad(line, n, kHiResBoxLineLength);
    std::memcpy(out + kBoxLineLength, line, kHiResBoxLineLength);
    // The terminator falls one byte past the lines, hence the kBoxLinesLength + 1 bytes out must
    // hold.
    out[kBoxLinesLength] = '\0';
    return kBoxLinesLength;
}

const char* LanguageLevelLine(int level) {
    // Any level other than 1 or 3, zero and negatives included, gets the level 2 line.
    switch (level) {
    case 1: return "%%LanguageLevel: 1\n";
    case 3: return "%%LanguageLevel: 3\n";
    default: return "%%LanguageLevel: 2\n";
    }
}

// Each name is looked up in systemdict and defined in the new dictionary, so the figure's calls by
// name reach the built-in operator.
const char* const kPrivateDictionary =
    "%Definitions go into a dictionary of the figure's own; the operators\n"
    "%it calls by name are bound there to the interpreter's, whatever the\n"
    "%embedding document has redefined.\n"
    "64 dict begin\n"
    "[/moveto /lineto /rotate /translate /scale /stroke /fill /eofill /closepath\n"
    " /newpath /arc /arcn /clip /gsave /grestore /setlinewidth /setlinecap\n"
    " /setlinejoin /setmiterlimit /setdash /setgray /setrgbcolor /setcolorspace\n"
    " /setcolor /findfont /scalefont /setfont /definefont /show /image /imagemask\n"
    " /colorimage /makepattern /matrix /currentmatrix /setmatrix /dtransform\n"
    " /idtransform /currentfile /filter /flushfile /readhexstring]\n"
    "{dup systemdict exch get def} forall\n"
    "\n";

const char* FigureLine(const char* pageLine) {
    // Each pair maps a page line, matched whole with its newline, to the form that loads the
    // operator itself.
    static const char* const kBound[][2] = {{"/M { moveto } def\n", "/M /moveto load def\n"},
                                            {"/L { lineto } def\n", "/L /lineto load def\n"},
                                            {"/R { rotate } def\n", "/R /rotate load def\n"},
                                            {"/S { stroke } def\n", "/S /stroke load def\n"}};
    for (const auto& line : kBound)
        if (std::strcmp(pageLine, line[0]) == 0) return line[1];
    // Lines without an exact match come back as the same pointer.
    return pageLine;
}

const char* const kPrivateDictionaryEnd = "end\n";

// Kept equal to kMiterLimit, which CurrentPen gives the pen that measures ink, so mitred joins are
// boxed with the limit the figure actually uses.
const char* const kMiterLimitLine = "10 setmiterlimit\n";

} // namespace psfigure
