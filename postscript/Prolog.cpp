// StartView: the header, the prolog of procedures the page body calls, and the
// setup with the page size, the scale and the initial attributes.
#include "postscript/Prolog.h"

#include <cstring>

#include "host/NumericLocale.h"
#include "postscript/FigureProlog.h"
#include "postscript/HatchPatterns.h"
#include "postscript/PostscriptDevice.h"
#include "postscript/Saturate.h"

namespace psprolog {

const char* const kHeaderLines[] = {
    "%!PS-Adobe-2.0 EPSF-2.0\n",
    "%%BoundingBox: (atend)\n",
    "%%Creator: Orvex\n",
    "%%EndComments\n",
    "\n",
    "%%BeginProlog\n",
    "\n",
    "%General definitions\n",
    "/M { moveto } def\n",
    "/L { lineto } def\n",
    "/R { rotate } def\n",
    "\n",
    "%Vector definitions\n",
    "/S { stroke } def\n",
    "/len {dup mul exch dup mul add sqrt}def\n",
    "/imtx {matrix currentmatrix} def\n",
    "/nail {0 imtx dtransform len 0 idtransform len}def\n",
    "/solid {[]0}def\n",
    "/dashed {[30 nail] 0}def\n",
    "/phantom {[35 nail 15 nail 8 nail 15 nail 8 nail 15 nail] 0}def\n",
    "/centerline {[35 nail 15 nail 8 nail 15 nail ] 0}def\n",
    "/f {load exec setdash}def\n",
    "\n",
    "%Text definitions\n",
    "/SCF { findfont exch scalefont setfont } bind def\n",
    "/TX {show} bind def\n",
    "\n",
    "%Raster definitions\n",
    "/cbitWidth 0 def\n",
    "/cbitHt 0 def\n",
    "/cbitDepth 1 def\n",
    "/tileSize 0 def\n",
    "/T { gsave\n",
    "     /cbitHt exch store\n",
    "     /cbitWidth exch store\n",
    "     translate\n",
    "     /picstr cbitWidth 8 idiv string def\n",
    "     tileSize cbitWidth 64 div mul\n",
    "     tileSize cbitHt    64 div mul scale\n",
    "     cbitWidth cbitHt true [cbitWidth 0 0 cbitHt neg 0 cbitHt]\n",
    "     {currentfile picstr readhexstring pop} imagemask\n",
    "     grestore\n",
    "   } def\n",
    "\n",
    nullptr};

const char* const kColorImageBlock =
    "/bwproc {\n"
    "  rgbproc\n"
    "  dup length 3 idiv string 0 3 0\n"
    "  5 -1 roll {\n"
    "    add 2 1 roll 1 sub dup 0 eq {\n"
    "      pop 3 idiv\n"
    "      3 -1 roll\n"
    "      dup 4 -1 roll\n"
    "      dup 3 1 roll\n"
    "      5 -1 roll put\n"
    "      1 add 3 0\n"
    "    } { 2 1 roll } ifelse\n"
    "  } forall\n"
    "  pop pop pop\n"
    "} def\n"
    "/colorimage where {pop} {\n"
    "  /colorimage {pop pop /rgbproc exch def {bwproc} image} bind def\n"
    "} ifelse\n"
    "\n";

const char* const kEllipseBlock =
    "/ellipse {\n"
    "/endangle exch def\n"
    "/startangle exch def\n"
    "/yrad exch def\n"
    "/xrad exch def\n"
    "/y exch def\n"
    "/x exch def\n"
    "/r exch def\n"
    "/savematrix matrix currentmatrix def\n"
    "x y translate\n"
    "r rotate\n"
    "xrad yrad scale\n"
    "0 0 1 startangle endangle arc\n"
    "savematrix setmatrix\n"
    "} def\n"
    "\n";

const char* const kTrailerLines[] = {
    "\n",
    "%%EndProlog\n",
    "\n",
    "%%BeginSetup\n",
    nullptr};

} // namespace psprolog

namespace {
struct Sheet {
    int width;
    int height;
};
// Standard sheets in points, by paper type 0 to 9.
constexpr Sheet kSheets[10] = {{612, 792},   {792, 1224},  {1224, 1584}, {1584, 2448},
                               {2448, 3168}, {595, 842},   {842, 1191},  {1190, 1684},
                               {1684, 2381}, {2381, 3367}};

// The longest side of a sheet, in points, that interpreters accept (2^19:
// some 185 m).
constexpr int kLargestSheet = 524288;

// A custom sheet dimension in points, truncated toward zero and kept within
// the int range (a non-finite or huge product would otherwise be undefined).
int SheetPoints(double units, double mmPerUnit) {
    return saturate::ToInt(units * mmPerUnit * 2.8346456692913384);
}

// The hatch patterns' definitions: a drawing procedure for each, then each
// as an uncoloured tiling pattern over its 9 x 9 cell.
void WriteHatchDefinitions(DocumentWriter& out) {
    out.Text("% Hatching definitions\n");
    for (const HatchPattern& pattern : kHatchPatterns)
        out.Format("/Ptrn%s { %s } def\n", pattern.suffix, pattern.procedure);
    for (const HatchPattern& pattern : kHatchPatterns) {
        out.Format("<</PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 9 9] /XStep %d "
                   "/YStep %d\n",
                   pattern.step, pattern.step);
        out.Format("/PaintProc { begin Ptrn%s end } >> matrix makepattern /HatchPtrn%s exch "
                   "def\n",
                   pattern.suffix, pattern.suffix);
    }
    out.Text("\n");
}
} // namespace

void PostscriptDevice::SetTraySelect() {
    const DevicePaper* paper = profile ? profile->GetPaper() : nullptr;
    if (!paper || !document.PageOpen()) return; // no paper record: no page-size request
    int width;
    int height;
    const unsigned type = static_cast<unsigned>(paper->paperType);
    if (type <= 9) {
        width = kSheets[type].width;
        height = kSheets[type].height;
    } else {
        width = SheetPoints(paper->paperWidth, paper->mmPerUnit);
        height = SheetPoints(paper->paperHeight, paper->mmPerUnit);
        // A sheet of no size, or larger than interpreters take, cannot be
        // requested (setpagedevice would fail): the page keeps the
        // interpreter's own sheet, as without a paper record.
        if (width < 1 || height < 1 || width > kLargestSheet || height > kLargestSheet) return;
    }
    document.Format("%%%%BeginFeature: *PageSize [%d %d]\n", width, height);
    document.Format("<</DeferredMediaSelection true /PageSize[%d %d]>> setpagedevice\n", width,
                    height);
    document.Text("%%EndFeature\n");
}

void PostscriptDevice::StartView(unsigned int) {
    if (!OpenPage()) return;
    NumericLocale guard(nullptr);

    figure = profile && profile->documentKind == DeviceDocumentFigure;
    if (figure) WriteFigureHeader();
    for (const char* const* line = psprolog::kHeaderLines; *line; ++line) {
        if (figure) {
            // The figure's header has its own version and box lines; its
            // prolog keeps to a dictionary of its own, with bound procedures.
            if (line < psprolog::kHeaderLines + 2) continue;
            if (std::strcmp(*line, "%General definitions\n") == 0)
                document.Text(psfigure::kPrivateDictionary);
            document.Text(psfigure::FigureLine(*line));
        } else {
            document.Text(*line);
        }
    }
    document.Text(psprolog::kColorImageBlock);
    WriteHatchDefinitions(document);
    document.Text(psprolog::kEllipseBlock);
    for (const char* const* line = psprolog::kTrailerLines; *line; ++line) document.Text(*line);

    // A figure asks for no sheet: the document that embeds it has its own.
    if (!figure) SetTraySelect();
    document.Text("gsave\n");
    document.Format("%.3f %.3f scale\n", pointsPerPixel, pointsPerPixel);

    // The page starts with nothing in force; what the setup writes is recorded.
    written.Forget();
    written.currentLineWidth = lineWidth = edgeWidth = 0.3f;
    document.Format("%.3f setlinewidth\n", static_cast<double>(written.currentLineWidth));
    document.Text("1 setlinecap\n1 setlinejoin\n");
    if (figure) document.Text(psfigure::kMiterLimitLine);

    written.currentLineType = lineType = edgeType = DrwLST_Solid;
    edgeVisible = 1;
    written.currentJoin = DrwLJT_Round;
    document.Text("0 setgray\n");
    SetColor(written.currentColor);

    document.Text("%%EndSetup\n\n");
    document.Text("%%Page: 1 1\n");
}
