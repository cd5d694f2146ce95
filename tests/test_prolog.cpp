// The document's opening: header, prolog, setup and page-size request.
#include <gtest/gtest.h>

#include <string>

#include "support/Access.h"
#include "support/Ghostscript.h"
#include "support/Harness.h"

namespace {

// The header and prolog, line for line.
const char* const kProlog = R"PS(%!PS-Adobe-2.0 EPSF-2.0
%%BoundingBox: (atend)
%%Creator: Orvex
%%EndComments

%%BeginProlog

%General definitions
/M { moveto } def
/L { lineto } def
/R { rotate } def

%Vector definitions
/S { stroke } def
/len {dup mul exch dup mul add sqrt}def
/imtx {matrix currentmatrix} def
/nail {0 imtx dtransform len 0 idtransform len}def
/solid {[]0}def
/dashed {[30 nail] 0}def
/phantom {[35 nail 15 nail 8 nail 15 nail 8 nail 15 nail] 0}def
/centerline {[35 nail 15 nail 8 nail 15 nail ] 0}def
/f {load exec setdash}def

%Text definitions
/SCF { findfont exch scalefont setfont } bind def
/TX {show} bind def

%Raster definitions
/cbitWidth 0 def
/cbitHt 0 def
/cbitDepth 1 def
/tileSize 0 def
/T { gsave
     /cbitHt exch store
     /cbitWidth exch store
     translate
     /picstr cbitWidth 8 idiv string def
     tileSize cbitWidth 64 div mul
     tileSize cbitHt    64 div mul scale
     cbitWidth cbitHt true [cbitWidth 0 0 cbitHt neg 0 cbitHt]
     {currentfile picstr readhexstring pop} imagemask
     grestore
   } def

/bwproc {
  rgbproc
  dup length 3 idiv string 0 3 0
  5 -1 roll {
    add 2 1 roll 1 sub dup 0 eq {
      pop 3 idiv
      3 -1 roll
      dup 4 -1 roll
      dup 3 1 roll
      5 -1 roll put
      1 add 3 0
    } { 2 1 roll } ifelse
  } forall
  pop pop pop
} def
/colorimage where {pop} {
  /colorimage {pop pop /rgbproc exch def {bwproc} image} bind def
} ifelse

% Hatching definitions
/PtrnVL { 0 0 moveto 0 9 lineto stroke } def
/PtrnHL { 0 9 moveto 9 9 lineto stroke } def
/PtrnSPL { 0 0 moveto 9 9 lineto stroke } def
/PtrnSNL { 0 9 moveto 9 0 lineto stroke } def
/PtrnCVL { PtrnVL PtrnHL } def
/PtrnCSL { PtrnSPL PtrnSNL } def
<</PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 9 9] /XStep 9 /YStep 9
/PaintProc { begin PtrnVL end } >> matrix makepattern /HatchPtrnVL exch def
<</PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 9 9] /XStep 9 /YStep 9
/PaintProc { begin PtrnHL end } >> matrix makepattern /HatchPtrnHL exch def
<</PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 9 9] /XStep 8 /YStep 8
/PaintProc { begin PtrnSPL end } >> matrix makepattern /HatchPtrnSPL exch def
<</PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 9 9] /XStep 8 /YStep 8
/PaintProc { begin PtrnSNL end } >> matrix makepattern /HatchPtrnSNL exch def
<</PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 9 9] /XStep 9 /YStep 9
/PaintProc { begin PtrnCVL end } >> matrix makepattern /HatchPtrnCVL exch def
<</PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 9 9] /XStep 9 /YStep 9
/PaintProc { begin PtrnCSL end } >> matrix makepattern /HatchPtrnCSL exch def

/ellipse {
/endangle exch def
/startangle exch def
/yrad exch def
/xrad exch def
/y exch def
/x exch def
/r exch def
/savematrix matrix currentmatrix def
x y translate
r rotate
xrad yrad scale
0 0 1 startangle endangle arc
savematrix setmatrix
} def


%%EndProlog

%%BeginSetup
)PS";

std::string SetupSection(const std::string& pageSize, const std::string& scale) {
    return "%%BeginFeature: *PageSize [" + pageSize + "]\n"
           "<</DeferredMediaSelection true /PageSize[" + pageSize + "]>> setpagedevice\n"
           "%%EndFeature\n"
           "gsave\n" +
           scale + " " + scale + " scale\n"
           "0.300 setlinewidth\n"
           "1 setlinecap\n"
           "1 setlinejoin\n"
           "0 setgray\n"
           "0.000000 0.000000 0.000000 setrgbcolor\n"
           "%%EndSetup\n"
           "\n"
           "%%Page: 1 1\n";
}

std::string OpeningOf(Harness& h) {
    h.Open();
    h.Close();
    return h.Document();
}

} // namespace

TEST(Prolog, HeaderPrologAndSetupAreExact) {
    Harness h;
    const std::string document = OpeningOf(h);
    EXPECT_EQ(document.substr(0, document.find("%%BoundingBox: ", 30)),
              std::string(kProlog) + SetupSection("595 842", "0.709") +
                  "\nshowpage\n%Restore original scale and line width\ngrestore\n"
                  "%%EndPage: 1 1\n%%Trailer\n");
}

struct PaperCase {
    int type;
    double width, height, mmPerUnit;
    const char* size;
};

class PageSize : public ::testing::TestWithParam<PaperCase> {};

TEST_P(PageSize, FeatureCarriesTheSheet) {
    const PaperCase& c = GetParam();
    Harness h;
    h.paper.paperType = c.type;
    h.paper.paperWidth = c.width;
    h.paper.paperHeight = c.height;
    h.paper.mmPerUnit = c.mmPerUnit;
    const std::string document = OpeningOf(h);
    const std::string size = c.size;
    EXPECT_NE(document.find("%%BeginFeature: *PageSize [" + size + "]\n"
                            "<</DeferredMediaSelection true /PageSize[" + size +
                            "]>> setpagedevice\n%%EndFeature\ngsave\n"),
              std::string::npos)
        << document.substr(2900, 300);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, PageSize,
    ::testing::Values(PaperCase{0, 0, 0, 0, "612 792"}, PaperCase{1, 0, 0, 0, "792 1224"},
                      PaperCase{2, 0, 0, 0, "1224 1584"}, PaperCase{3, 0, 0, 0, "1584 2448"},
                      PaperCase{4, 0, 0, 0, "2448 3168"}, PaperCase{5, 0, 0, 0, "595 842"},
                      PaperCase{6, 0, 0, 0, "842 1191"}, PaperCase{7, 0, 0, 0, "1190 1684"},
                      PaperCase{8, 0, 0, 0, "1684 2381"}, PaperCase{9, 0, 0, 0, "2381 3367"},
                      // Custom sizes: millimetres, then inches whose products fall
                      // just below the whole numbers and truncate downward.
                      PaperCase{10, 210, 297, 1.0, "595 841"},
                      PaperCase{-1, 210, 297, 1.0, "595 841"},
                      PaperCase{12, 8.5, 11, 25.4, "611 791"}));

TEST(Prolog, NoPaperRecordWritesNoFeature) {
    Harness h;
    h.profile.paper = nullptr;
    const std::string document = OpeningOf(h);
    EXPECT_EQ(document.find("PageSize"), std::string::npos);
    EXPECT_NE(document.find("%%BeginSetup\ngsave\n0.709 0.709 scale\n"), std::string::npos);
}

TEST(Prolog, SetupResetsTheWrittenState) {
    Harness h;
    h.Open();
    EXPECT_FLOAT_EQ(h.ps->written.currentLineWidth, 0.3f);
    EXPECT_FLOAT_EQ(h.ps->lineWidth, 0.3f);
    EXPECT_FLOAT_EQ(h.ps->edgeWidth, 0.3f);
    EXPECT_EQ(h.ps->written.currentLineType, 0);
    EXPECT_EQ(h.ps->written.currentJoin, 3);
    EXPECT_EQ(h.ps->written.currentHatch, 0);
    EXPECT_EQ(h.ps->edgeVisible, 1);
    EXPECT_STREQ(h.ps->written.currentFont, "");
    EXPECT_EQ(h.ps->written.currentFontHeight, 0);
}

TEST(Prolog, SetupWritesTheColourLastWrittenBefore) {
    // A second document on the same device starts from the colour the first
    // one left in force.
    Harness h;
    h.Open();
    ColorValue green(0, 255, 0);
    h.gc.GetLineContext()->SetColor(&green);
    h.Apply();
    h.Close();
    ASSERT_EQ(h.device->Connect(nullptr), 1);
    h.device->StartView(0);
    h.device->CloseDevice();
    EXPECT_NE(h.Document().find("0 setgray\n0.000000 1.000000 0.000000 setrgbcolor\n%%EndSetup"),
              std::string::npos);
}

TEST(PrologRender, EmptyPageRendersAtTheRequestedSize) {
    REQUIRE_GHOSTSCRIPT();
    Harness h;
    h.paper.paperType = 10; // custom: 100 x 50 mm
    h.paper.paperWidth = 100;
    h.paper.paperHeight = 50;
    h.paper.mmPerUnit = 1.0;
    const std::string document = OpeningOf(h);
    Picture picture;
    ASSERT_TRUE(RenderDocument(document, 72, &picture));
    EXPECT_EQ(picture.width, 283);
    EXPECT_EQ(picture.height, 141);
    EXPECT_EQ(picture.At(10, 10), (Rgb8{255, 255, 255}));
}

TEST(PrologRender, EveryHatchSelectionIsValidPostScript) {
    REQUIRE_GHOSTSCRIPT();
    Harness h;
    h.Open();
    for (int style = 0; style <= 7; ++style)
        PostscriptDeviceTestAccess::UpdateHatchStyle(*h.ps, style, ColorValue(0, 0, 255));
    PostscriptDeviceTestAccess::UpdateColor(*h.ps, ColorValue(255, 0, 0));
    h.Close();
    ASSERT_TRUE(RenderDocument(h.Document(), 36, nullptr));
}
