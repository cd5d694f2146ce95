// Faults the fuzzer found, each kept as a case: documents that Ghostscript
// rejected although every call was within the host interface.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <string>

#include "support/Ghostscript.h"
#include "support/Harness.h"

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

// ---- custom sheets ----

struct SheetCase {
    const char* name;
    double width, height, mmPerUnit;
    const char* feature; // the opening feature line, or "" for none
};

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
    if (*c.feature) {
        EXPECT_NE(document.find(std::string("%%BeginSetup\n") + c.feature + "\n"),
                  std::string::npos);
    } else {
        EXPECT_NE(document.find("%%BeginSetup\ngsave\n"), std::string::npos);
        EXPECT_EQ(document.find("PageSize"), std::string::npos);
    }
    EXPECT_TRUE(RenderDocument(document, 4, nullptr));
}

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

// ---- curves out of reach ----

struct CurveCase {
    const char* name;
    std::function<void(IDevice*)> draw;
    bool written;
};

void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class FarCurve : public ::testing::TestWithParam<CurveCase> {};

// Interpreters give up on the whole page (limitcheck) for a curve that
// reaches millions of device pixels out. A circle, arc or ellipse reaching
// beyond 2^22 points from the origin is left out: at 0.25 mm a pixel that is
// 5,918,613 pixels. Up to there curves are written and the page renders.
TEST_P(FarCurve, IsLeftOutBeyondReach) {
    REQUIRE_GHOSTSCRIPT();
    const CurveCase& c = GetParam();
    Harness h;
    h.Open();
    c.draw(h.device);
    EXPECT_EQ(!h.Take().empty(), c.written);
    ASSERT_EQ(h.Close(), 1);
    EXPECT_TRUE(RenderDocument(h.Document(), 72, nullptr));
}

const IntPtT kOrigin{0, 0};
const IntPtT kEast{100, 0};
const IntPtT kNorth{0, 100};
const DrwArcCT kChord = static_cast<DrwArcCT>(1);
const DrwArcCT kWhole = static_cast<DrwArcCT>(3);

INSTANTIATE_TEST_SUITE_P(
    Curves, FarCurve,
    ::testing::Values(
        CurveCase{"CircleWithinReach",
                  [](IDevice* d) { IntPtT c{0, 0}; d->Circle(&c, 5918000); }, true},
        CurveCase{"CircleJustBeyond",
                  [](IDevice* d) { IntPtT c{0, 0}; d->Circle(&c, 5919000); }, false},
        CurveCase{"CircleFarAway",
                  [](IDevice* d) { IntPtT c{INT_MAX, 0}; d->Circle(&c, 1); }, false},
        CurveCase{"FilledCircle",
                  [](IDevice* d) { d->FilledCircle(kOrigin, INT_MAX); }, false},
        CurveCase{"Arc",
                  [](IDevice* d) { IntPtT c{0, INT_MIN}; d->Arc(&c, 10, 0.0, 90.0); }, false},
        CurveCase{"CircularArc",
                  [](IDevice* d) { d->CircularArc(kOrigin, INT_MIN, kEast, kNorth); }, false},
        CurveCase{"ArcCloseChord",
                  [](IDevice* d) { d->ArcClose(kOrigin, INT_MAX, kEast, kNorth, kChord); },
                  false},
        CurveCase{"ArcCloseWhole",
                  [](IDevice* d) { d->ArcClose(kOrigin, INT_MAX, kEast, kNorth, kWhole); },
                  false},
        CurveCase{"EllipseWithinReach",
                  [](IDevice* d) {
                      IntPtT c{0, 0}, u{5918000, 0}, v{0, 10};
                      d->Ellipse(&c, &u, &v);
                  },
                  true},
        CurveCase{"Ellipse",
                  [](IDevice* d) {
                      IntPtT c{0, 0}, u{INT_MAX, 0}, v{0, 10};
                      d->Ellipse(&c, &u, &v);
                  },
                  false},
        CurveCase{"EllipticalArc",
                  [](IDevice* d) {
                      d->EllipticalArc(IntPtT{0, 0}, IntPtT{0, INT_MAX}, IntPtT{10, 0}, kEast,
                                       kNorth);
                  },
                  false},
        CurveCase{"EllipticalArcClose",
                  [](IDevice* d) {
                      d->EllipticalArcClose(IntPtT{INT_MIN, 0}, IntPtT{INT_MIN + 10, 0},
                                            IntPtT{INT_MIN, 10}, kEast, kNorth, kChord);
                  },
                  false}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

// ---- a window after the page began ----

// The page's setup has stated its scale; a window made afterwards changes the
// extent the box states but not the scale, so the box agrees with the
// drawing (and a curve's reach is judged at the scale it is drawn at).
TEST(WindowAfterTheView, KeepsThePagesScale) {
    Harness h;
    h.Open();
    h.profile.mmPerPixel = 1e-9;
    h.profile.widthPixels = 400;
    h.profile.heightPixels = 300;
    delete h.window;
    h.window = h.device->CreateDeviceWindow(nullptr, nullptr);
    EXPECT_DOUBLE_EQ(h.ps->pointsPerPixel, 0.7086614173228346);
    EXPECT_EQ(h.ps->extentMaxX, 399);
    ASSERT_EQ(h.Close(), 1);
    EXPECT_NE(h.Document().find("%%BoundingBox: 0 0 283 212\n%%EOF\n"), std::string::npos);
}
