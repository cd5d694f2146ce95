// The document's opening: header, prolog, setup and page-size request.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/Access.h"
#include "support/Golden.h"
#include "support/Ghostscript.h"
#include "support/Harness.h"

namespace {

// Builds the setup text expected after the prolog: a feature asking for pageSize, in points as in
// "595 842", then gsave, one scale for both axes, a 0.3 line width, round caps and joins, and
// black in gray and RGB before page 1 opens.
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

// Opening and closing at once leaves no drawing, so all the text comes from the opening and the
// closing of an empty page.
std::string OpeningOf(Harness& h) {
    h.Open();
    h.Close();
    return h.Document();
}

} // namespace

TEST(Prolog, HeaderPrologAndSetupAreExact) {
    Harness h;
    const std::string document = OpeningOf(h);
    // The cut falls at the first "%%BoundingBox: " at or past character 30, which the expected
    // text places right after %%Trailer, so every byte through the trailer line must match; the
    // default sheet is 595 by 842 points at scale 0.709.
    EXPECT_EQ(document.substr(0, document.find("%%BoundingBox: ", 30)),
              Golden("prolog.txt") + SetupSection("595 842", "0.709") +
                  "\nshowpage\n%Restore original scale and line width\ngrestore\n"
                  "%%EndPage: 1 1\n%%Trailer\n");
}

// One request: paper type, custom width and height with millimetres per unit, and the "width
// height" in points that the feature must carry.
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

// Types 0 to 9 pick fixed sheets and ignore the zero sizes, and type 5 matches the default
// document. The custom rows follow points = width × mmPerUnit × 72 / 25.4, cut toward zero: 297 mm
// is 841.89 points, hence 841 and not 842.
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

// Without a paper record no page size is named, and setup runs from %%BeginSetup straight to gsave
// at the default 0.709 scale.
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
    // The recorded width must agree with the 0.300 setlinewidth written in the setup.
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
    // The closed device is reconnected and a second document is written after the first, so the
    // green can only turn up in the second one's setup.
    ASSERT_EQ(h.device->Connect(nullptr), 1);
    h.device->StartView(0);
    h.device->CloseDevice();
    // Each 0–255 channel is written divided by 255, so 255 becomes 1.000000.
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
    // 100 by 50 mm is 283.46 by 141.73 points, one pixel each at 72 dpi, so the picture is 283 by
    // 141; a white pixel near the corner shows that the empty page paints nothing.
    EXPECT_EQ(picture.width, 283);
    EXPECT_EQ(picture.height, 141);
    EXPECT_EQ(picture.At(10, 10), (Rgb8{255, 255, 255}));
}

TEST(PrologRender, EveryHatchSelectionIsValidPostScript) {
    REQUIRE_GHOSTSCRIPT();
    Harness h;
    h.Open();
    // Styles 0 through 7 are each selected in blue; rendering without a picture only checks that
    // Ghostscript accepts every operator written.
    for (int style = 0; style <= 7; ++style)
        PostscriptDeviceTestAccess::UpdateHatchStyle(*h.ps, style, ColorValue(0, 0, 255));
    PostscriptDeviceTestAccess::UpdateColor(*h.ps, ColorValue(255, 0, 0));
    h.Close();
    ASSERT_TRUE(RenderDocument(h.Document(), 36, nullptr));
}

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

// ---- custom sheets ----

struct SheetCase {
    const char* name;
    double width, height, mmPerUnit;
    const char* feature; // the opening feature line, or "" for none
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class CustomSheet : public ::testing::TestWithParam<SheetCase> {};

// A custom sheet of no size, or of more than 2^19 points a side, made
// setpagedevice fail. Such a sheet is not requested, as when the profile has
// no paper; every other size is requested as it comes.
TEST_P(CustomSheet, IsRequestedOnlyWhenInterpretersTakeIt) {
    REQUIRE_GHOSTSCRIPT();
    const SheetCase& c = GetParam();
    Harness h;
    h.paper.paperType = 10;
    h.paper.paperWidth = c.width;
    h.paper.paperHeight = c.height;
    h.paper.mmPerUnit = c.mmPerUnit;
    h.Open();
    ASSERT_EQ(h.Close(), 1);
    const std::string document = h.Document();
    // An empty feature means no request: setup goes straight to gsave and "PageSize" appears
    // nowhere.
    if (*c.feature) {
        EXPECT_NE(document.find(std::string("%%BeginSetup\n") + c.feature + "\n"),
                  std::string::npos);
    } else {
        EXPECT_NE(document.find("%%BeginSetup\ngsave\n"), std::string::npos);
        EXPECT_EQ(document.find("PageSize"), std::string::npos);
    }
    // At 4 dpi even the 524125-point sheet is only about 29118 pixels wide.
    EXPECT_TRUE(RenderDocument(document, 4, nullptr));
}

// 2^19 is 524288 points: 184900 mm is 524125.98 points and is requested, while 184960 mm is
// 524296.06 and is not. 0.3 mm is 0.85 points, which cuts to 0, as does any size with a zero unit.
INSTANTIATE_TEST_SUITE_P(
    Sheets, CustomSheet,
    ::testing::Values(
        SheetCase{"Usual", 100, 50, 1.0, "%%BeginFeature: *PageSize [283 141]"},
        SheetCase{"LargestTaken", 184900, 10, 1.0, "%%BeginFeature: *PageSize [524125 28]"},
        SheetCase{"TooLarge", 184960, 10, 1.0, ""},
        SheetCase{"ZeroWidth", 0, 50, 1.0, ""},
        SheetCase{"NegativeHeight", 100, -50, 1.0, ""},
        SheetCase{"BelowOnePoint", 0.3, 50, 1.0, ""},
        SheetCase{"NaNWidth", kNaN, 50, 1.0, ""},
        SheetCase{"ZeroUnit", 100, 50, 0.0, ""},
        SheetCase{"Huge", 1e300, 50, 1.0, ""}),
    [](const ::testing::TestParamInfo<SheetCase>& info) { return info.param.name; });
