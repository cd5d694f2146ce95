// Circles, circular arcs and closed circular arcs: their exact lines, the
// attribute sets they take, angles from points, and rendered fills.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <functional>
#include <string>

#include "support/Harness.h"
#include "support/PageRender.h"

namespace {

// Colours passed by address to SetColor in the tests below.
ColorValue kRed(255, 0, 0);
ColorValue kGreen(0, 255, 0);
ColorValue kBlue(0, 0, 255);

// The line that setting pure red writes, used to build the expected texts.
const char* const kRedLine = "1.000000 0.000000 0.000000 setrgbcolor\n";

class Circles : public ::testing::Test {
protected:
    // After Open, the solid fill and round joins are applied and their lines discarded, so each
    // test's Take holds only what its own calls write.
    void SetUp() override {
        h.Open();
        // A solid interior and round joins: every attribute in force is current.
        h.gc.fill->SetStyle(DrwFST_Solid);
        h.gc.edge->SetJoin(DrwLJT_Round);
        h.gc.line->SetJoin(DrwLJT_Round);
        h.Apply();
        h.Take();
    }
    // Changes only the fill style and discards what applying it writes.
    void FillStyle(DrwFST style) {
        h.gc.fill->SetStyle(style);
        h.Apply();
        h.Take();
    }
    Harness h;
};

// ---- Circle and FilledCircle ----

TEST_F(Circles, CircleStrokesTheWholeCircleBetweenComments) {
    IntPtT center{100, 200};
    // arcn runs clockwise, so going from 0 to .001 degrees covers almost the whole turn, and
    // closepath closes the small gap.
    h.device->Circle(&center, 50);
    EXPECT_EQ(h.Take(),
              "\n"
              "% Circle start:\n"
              "100 200 50 0 .001 arcn\n"
              "closepath\n"
              "S\n"
              "\n"
              "% Circle end\n");
}

// Only the attributes that differ from those in force are written before the circle: the edge
// colour, width 3 and the phantom dash. The bevel join and the line width 9 never appear.
TEST_F(Circles, CircleTakesTheEdgeSetButNotTheJoin) {
    h.gc.edge->SetColor(&kRed);
    h.gc.edge->SetWidth(3);
    h.gc.edge->SetType(DrwLST_Phantom);
    h.gc.edge->SetJoin(DrwLJT_Bevel);
    h.gc.line->SetWidth(9);
    h.gc.fill->SetColor(&kBlue); // the last colour, written by the context itself
    h.Apply();
    h.Take();
    IntPtT center{-5, 0};
    // A zero radius is still written.
    h.device->Circle(&center, 0);
    EXPECT_EQ(h.Take(), std::string(kRedLine) +
                            "3.000 setlinewidth\n"
                            "[120 50 20 50 20 50] 0 setdash\n"
                            "\n% Circle start:\n-5 0 0 0 .001 arcn\nclosepath\nS\n\n% Circle end\n");
}

TEST_F(Circles, FilledCirclePaintsTheInteriorThenAlwaysStrokesTheOutline) {
    const IntPtT center{100, 200};
    // With a solid fill the path is filled with eofill, cleared with newpath, and then built again
    // for the stroke.
    h.device->FilledCircle(center, 50);
    EXPECT_EQ(h.Take(),
              "100 200 50 0 .001 arcn\neofill\nnewpath\n"
              "100 200 50 0 .001 arcn\nclosepath\nS\n");

    // With no fill style only the outline is written.
    FillStyle(DrwFST_None);
    h.device->FilledCircle(center, 50);
    EXPECT_EQ(h.Take(), "100 200 50 0 .001 arcn\nclosepath\nS\n");

    // An invisible edge type does not hide a circle's outline.
    h.gc.edge->SetType(DrwLST_Invisible);
    h.gc.edge->SetWidth(2);
    h.Apply();
    h.device->FilledCircle(center, 50);
    // The new width 2 is written, but no dash appears for the invisible type.
    EXPECT_EQ(h.Take(), "2.000 setlinewidth\n100 200 50 0 .001 arcn\nclosepath\nS\n");
}

TEST_F(Circles, FilledCircleColoursTheInteriorThenTheEdge) {
    h.gc.fill->SetColor(&kGreen);
    h.gc.edge->SetColor(&kRed);
    h.gc.edge->SetJoin(DrwLJT_Bevel); // a circle leaves the join alone
    h.Apply();
    h.device->FilledCircle(IntPtT{0, 0}, 7); // leaves the edge colour in force
    h.Take();
    // The repeat shows both switches: green before the fill and red before the stroke, each
    // written because the other colour replaced it.
    h.device->FilledCircle(IntPtT{0, 0}, 7);
    EXPECT_EQ(h.Take(),
              "0.000000 1.000000 0.000000 setrgbcolor\n"
              "0 0 7 0 .001 arcn\neofill\nnewpath\n" +
                  std::string(kRedLine) + "0 0 7 0 .001 arcn\nclosepath\nS\n");
}

// ---- Arc ----

namespace {
// An arc about (10, 20) of radius 30 between two angles, and what it writes.
struct ArcCase {
    double start, end;
    const char* lines;
};

// Every case uses the same centre and radius and compares only what its own call wrote; on failure
// the angles name the case.
void ExpectArcs(Harness& h, std::initializer_list<ArcCase> cases) {
    IntPtT center{10, 20};
    for (const ArcCase& c : cases) {
        h.device->Arc(&center, 30, c.start, c.end);
        EXPECT_EQ(h.Take(), c.lines) << c.start << " " << c.end;
    }
}
} // namespace

TEST_F(Circles, ArcWritesItsAnglesAsTheyCome) {
    // Angles are written with six decimals and left unreduced within range: 400 stays 400, and
    // -0.0000004 prints as -0.000000.
    ExpectArcs(h, {
                      {0, 90, "10 20 30 0.000000 90.000000 arc\nS\n"},
                      {-45.5, 400, "10 20 30 -45.500000 400.000000 arc\nS\n"},
                      {720.25, -0.0000004, "10 20 30 720.250000 -0.000000 arc\nS\n"},
                  });
}

// 1000030 - 2777 * 360 = 310, and the sweep of 90 gives 400. The sweep of 5e8 degrees is capped at
// 360. -1e12 reduces to 80.
TEST_F(Circles, HugeArcAnglesKeepTheirPictureInRange) {
    // Beyond 1e5 degrees both angles are reduced to the same start direction
    // and sweep (at most one turn), which an interpreter draws at once.
    ExpectArcs(h, {
                      {1000030, 1000120, "10 20 30 310.000000 400.000000 arc\nS\n"},
                      {0, 5e8, "10 20 30 0.000000 360.000000 arc\nS\n"},
                      {0, -1e12, "10 20 30 0.000000 80.000000 arc\nS\n"},
                  });
    IntPtT center{10, 20};
    h.device->Arc(&center, 30, 1e300, -1e300);
    // Angles near the limits of a double still produce only short lines, under 120 bytes for both
    // calls.
    h.device->Arc(&center, 30, -1.7e308, 1.7e308);
    EXPECT_LT(h.Take().size(), 120u);
    REQUIRE_GHOSTSCRIPT();
    h.Close();
    // The whole document, these arcs included, must render; the picture itself is not needed.
    EXPECT_TRUE(RenderDocument(h.Document(), 36, nullptr));
}

// Applying writes the red line colour at once, while the width 4 and the dotted dash wait for the
// arc. The bevel join and the edge width 8 are never written.
TEST_F(Circles, ArcTakesTheLineSetButNotTheJoin) {
    h.gc.line->SetColor(&kRed);
    h.gc.line->SetWidth(4);
    h.gc.line->SetType(DrwLST_Dotted);
    h.gc.line->SetJoin(DrwLJT_Bevel);
    h.gc.edge->SetWidth(8);
    h.Apply();
    EXPECT_EQ(h.Take(), kRedLine);
    IntPtT center{0, 0};
    h.device->Arc(&center, 5, 0, 180);
    EXPECT_EQ(h.Take(), "4.000 setlinewidth\n[20 60] 0 setdash\n0 0 5 0.000000 180.000000 arc\nS\n");
}

TEST_F(Circles, ArcWithAnAngleThatIsNotFiniteWritesNothing) {
    h.gc.line->SetWidth(4); // pending, and not written either
    h.Apply();
    IntPtT center{0, 0};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    h.device->Arc(&center, 5, nan, 90);
    h.device->Arc(&center, 5, 0, nan);
    h.device->Arc(&center, 5, inf, 90);
    h.device->Arc(&center, 5, 0, -inf);
    // A null centre also writes nothing.
    h.device->Arc(nullptr, 5, 0, 90);
    // Not even the pending width is written.
    EXPECT_EQ(h.Take(), "");
}

// ---- CircularArc ----

TEST_F(Circles, CircularArcTakesItsAnglesFromTheDirectionsOfTwoPoints) {
    struct Case {
        IntPtT start, end;
        const char* angles;
    };
    // Centre (100, 100), radius 50; the points need not lie on the circle.
    const Case cases[] = {
        {{150, 100}, {100, 150}, "0.000000 90.000000"},
        {{50, 100}, {100, 50}, "180.000000 -90.000000"},
        {{0, 0}, {300, 300}, "-135.000000 45.000000"},
        {{100, 100}, {100, 100}, "0.000000 0.000000"}, // a point on the centre
        {{101, 101}, {1000, 1000}, "45.000000 45.000000"},
        {{200, 100}, {150, 100}, "0.000000 0.000000"},
    };
    const IntPtT center{100, 100};
    for (const Case& c : cases) {
        // Each angle is the direction of a point from the centre, in degrees: (50, 100) gives
        // (-50, 0), which is 180. The points (200, 100) and (150, 100) both lie due east, so the
        // radius is not checked against them.
        h.device->CircularArc(center, 50, c.start, c.end);
        EXPECT_EQ(h.Take(), std::string("100 100 50 ") + c.angles + " arc\nS\n");
    }
}

TEST_F(Circles, CircularArcWithPointsAtTheEndsOfTheIntRange) {
    // The differences overflow an int; the directions are still exact.
    const IntPtT center{-1000, 1000};
    // INT_MAX minus -1000 would overflow an int, yet the start is due east (0) and the end is due
    // south (-90).
    h.device->CircularArc(center, 10, IntPtT{INT_MAX, 1000}, IntPtT{-1000, INT_MIN});
    EXPECT_EQ(h.Take(), "-1000 1000 10 0.000000 -90.000000 arc\nS\n");
    // A circle reaching that far off the page cannot be placed: left out.
    h.device->CircularArc(IntPtT{INT_MIN, INT_MAX}, INT_MAX, IntPtT{0, 0}, IntPtT{1, 1});
    EXPECT_EQ(h.Take(), "");
}

// ---- ArcClose ----

TEST_F(Circles, ChordPaintsTheSegmentThenTracesChordAndArc) {
    // The end at 45 degrees on radius 100 is (70.710678, 70.710678). The outline starts there,
    // draws the chord to (100, 0), follows the arc and returns to (100, 0).
    h.device->ArcClose(IntPtT{0, 0}, 100, IntPtT{100, 0}, IntPtT{50, 50}, DrwArcCT_Chord);
    EXPECT_EQ(h.Take(),
              "0 0 100 0.000000 45.000000 arc\n"
              "closepath\n"
              "eofill\n"
              "newpath\n"
              "70.710678 70.710678 M\n"
              "100.000000 0.000000 L\n"
              "0 0 100 0.000000 45.000000 arc\n"
              "100.000000 0.000000 L\n"
              "S\n"
              "newpath\n");
}

TEST_F(Circles, PieRunsThroughTheCentreInsideAndOnTheOutline) {
    // (300, 300) lies due east of the centre (0) and (200, 450) due north (90); the end on the
    // circle is (200, 400). The outline runs end, centre, start, then along the arc and back to
    // the centre.
    h.device->ArcClose(IntPtT{200, 300}, 100, IntPtT{300, 300}, IntPtT{200, 450}, DrwArcCT_Pie);
    EXPECT_EQ(h.Take(),
              "200 300 100 0.000000 90.000000 arc\n"
              "200 300 L\n"
              "closepath\neofill\nnewpath\n"
              "200.000000 400.000000 M\n"
              "200 300 L\n"
              "300.000000 300.000000 L\n"
              "200 300 100 0.000000 90.000000 arc\n"
              "200 300 L\n"
              "S\n"
              "newpath\n");
}

TEST_F(Circles, OpenArcFillsToItsChordButStrokesOnlyTheArc) {
    // Start (-10, 0) is 180 and end (0, -10) is -90. closepath closes only the filled path; the
    // stroked arc stays open.
    h.device->ArcClose(IntPtT{0, 0}, 10, IntPtT{-10, 0}, IntPtT{0, -10}, DrwArcCT_Open);
    EXPECT_EQ(h.Take(),
              "0 0 10 180.000000 -90.000000 arc\nclosepath\neofill\nnewpath\n"
              "0 0 10 180.000000 -90.000000 arc\nS\n");
}

TEST_F(Circles, ClosedArcAttributesAndWhatTheyLeaveOut) {
    // Hollow: only the outline, after the edge colour, width, dash and join.
    FillStyle(DrwFST_Hollow);
    h.gc.edge->SetColor(&kRed);
    h.gc.edge->SetWidth(2);
    h.gc.edge->SetType(DrwLST_Dashed);
    h.gc.edge->SetJoin(DrwLJT_Bevel);
    h.gc.fill->SetColor(&kGreen);
    h.Apply();
    h.Take();
    h.device->ArcClose(IntPtT{0, 0}, 10, IntPtT{10, 0}, IntPtT{0, 10}, DrwArcCT_Open);
    EXPECT_EQ(h.Take(), std::string(kRedLine) +
                            "2.000 setlinewidth\n[110 50] 0 setdash\n2 setlinejoin\n"
                            "0 0 10 0.000000 90.000000 arc\nS\n");

    // An invisible edge: the interior and the edge attributes, no outline.
    FillStyle(DrwFST_Solid);
    h.gc.edge->SetType(DrwLST_Invisible);
    h.gc.edge->SetJoin(DrwLJT_Mitre);
    h.Apply();
    h.device->ArcClose(IntPtT{0, 0}, 10, IntPtT{10, 0}, IntPtT{0, 10}, DrwArcCT_Pie);
    // Mitre is written as 0 setlinejoin, even though no stroke follows.
    EXPECT_EQ(h.Take(),
              "0.000000 1.000000 0.000000 setrgbcolor\n"
              "0 0 10 0.000000 90.000000 arc\n0 0 L\nclosepath\neofill\nnewpath\n" +
                  std::string(kRedLine) + "0 setlinejoin\n");
}

// Full ignores both points and writes the same text as FilledCircle with the same centre and
// radius, outline included, even with an invisible edge.
TEST_F(Circles, FullCloseIsExactlyTheFilledCircle) {
    h.gc.fill->SetColor(&kGreen);
    h.gc.edge->SetType(DrwLST_Invisible);
    h.Apply();
    h.device->FilledCircle(IntPtT{40, 50}, 30); // leaves the edge colour in force
    h.Take();
    // Taken once the colours have settled, so that the text can be compared.
    h.device->FilledCircle(IntPtT{40, 50}, 30);
    const std::string circle = h.Take();
    h.device->ArcClose(IntPtT{40, 50}, 30, IntPtT{1, 2}, IntPtT{3, 4}, DrwArcCT_Full);
    EXPECT_EQ(h.Take(), circle);
    EXPECT_NE(circle.find("closepath\nS\n"), std::string::npos);
}

TEST_F(Circles, AnUnknownCloseTypeWritesNothing) {
    h.gc.edge->SetWidth(5);
    h.Apply();
    h.Take();
    // -1, 4 and 100 name no close type; neither a path nor the pending width 5 is written.
    for (int type : {-1, 4, 100})
        h.device->ArcClose(IntPtT{0, 0}, 10, IntPtT{10, 0}, IntPtT{0, 10},
                           static_cast<DrwArcCT>(type));
    EXPECT_EQ(h.Take(), "");
}

TEST_F(Circles, ClosedArcsAtTheEndsOfTheIntRangeStayFinite) {
    h.device->ArcClose(IntPtT{1000, -1000}, 10, IntPtT{INT_MIN, -1000}, IntPtT{1000, INT_MAX},
                       DrwArcCT_Chord);
    const std::string text = h.Take();
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    // Start (INT_MIN, -1000) lies due west (180) and end (1000, INT_MAX) due north (90) of the
    // centre.
    EXPECT_NE(text.find("1000 -1000 10 180.000000 90.000000 arc\n"), std::string::npos) << text;
    // A centre and radius at the int limits reach too far, so nothing is written.
    h.device->ArcClose(IntPtT{INT_MAX, INT_MIN}, INT_MAX, IntPtT{INT_MIN, INT_MIN},
                       IntPtT{INT_MAX, INT_MAX}, DrwArcCT_Chord);
    EXPECT_EQ(h.Take(), "");
}

// ---- Rendered ----

class CirclesRendered : public ::testing::Test {
protected:
    void SetUp() override {
        // The fill is solid red, so a painted interior can be checked by colour at 72 dpi.
        h.profile.mmPerPixel = 25.4 / 72; // one device pixel is one point
        h.Open();
        h.gc.fill->SetStyle(DrwFST_Solid);
        h.gc.fill->SetColor(&kRed);
        h.Apply();
    }
    Harness h;
};

const Rgb8 kWhite8{255, 255, 255};
const Rgb8 kRed8{255, 0, 0};
const Rgb8 kBlue8{0, 0, 255};

TEST_F(CirclesRendered, AFilledCircleIsPaintedInsideItsRadiusOnly) {
    REQUIRE_GHOSTSCRIPT();
    h.device->FilledCircle(IntPtT{200, 200}, 100);
    const Picture p = CloseAndRender(h);
    EXPECT_TRUE(NearColour(p.AtPoint(200, 200), kRed8)) << p.AtPoint(200, 200);
    EXPECT_TRUE(NearColour(p.AtPoint(200, 290), kRed8)) << p.AtPoint(200, 290);
    // (280, 280) is about 113 points from the centre, which is outside radius 100 but inside the
    // bounding square.
    EXPECT_TRUE(NearColour(p.AtPoint(280, 280), kWhite8)) << p.AtPoint(280, 280); // corner
    EXPECT_TRUE(NearColour(p.AtPoint(320, 200), kWhite8)) << p.AtPoint(320, 200);
}

TEST_F(CirclesRendered, APieFillsItsQuarterAndArcsStrokeWhereTheyGo) {
    REQUIRE_GHOSTSCRIPT();
    // The pie runs from 0 to 90 degrees and fills the quarter above and to the right of the
    // centre: (240, 240) is inside it, while (160, 240) and (240, 160) are not.
    h.device->ArcClose(IntPtT{200, 200}, 100, IntPtT{300, 200}, IntPtT{200, 300}, DrwArcCT_Pie);
    h.gc.line->SetColor(&kBlue);
    h.gc.line->SetWidth(8);
    h.Apply();
    IntPtT center{450, 200};
    h.device->Arc(&center, 50, 90, 180); // the upper left quarter
    const Picture p = CloseAndRender(h);
    EXPECT_TRUE(NearColour(p.AtPoint(240, 240), kRed8)) << p.AtPoint(240, 240);
    EXPECT_TRUE(NearColour(p.AtPoint(160, 240), kWhite8)) << p.AtPoint(160, 240);
    EXPECT_TRUE(NearColour(p.AtPoint(240, 160), kWhite8)) << p.AtPoint(240, 160);
    // 35.4 is about 50 divided by the square root of 2, so the three points lie on radius 50 at
    // 135, 45 and 225 degrees; only 135 falls within the arc from 90 to 180.
    EXPECT_TRUE(NearColour(p.AtPoint(450 - 35.4, 200 + 35.4), kBlue8));
    EXPECT_TRUE(NearColour(p.AtPoint(450 + 35.4, 200 + 35.4), kWhite8));
    EXPECT_TRUE(NearColour(p.AtPoint(450 - 35.4, 200 - 35.4), kWhite8));
}

} // namespace

// ---- curves out of reach ----

struct CurveCase {
    const char* name;
    std::function<void(IDevice*)> draw;
    // Whether the call is expected to write anything at all.
    bool written;
};

// gtest prints a parameter by its name.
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
    // Drawn at the default 0.25 mm a pixel, where the limit is 5,918,613 pixels.
    c.draw(h.device);
    EXPECT_EQ(!h.Take().empty(), c.written);
    ASSERT_EQ(h.Close(), 1);
    // Whether or not the curve was written, the document must still render.
    EXPECT_TRUE(RenderDocument(h.Document(), 72, nullptr));
}

const IntPtT kOrigin{0, 0};
const IntPtT kEast{100, 0};
const IntPtT kNorth{0, 100};
// Close types built from plain numbers.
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
                      // An axis of 5,918,000 pixels is still under the limit, so the ellipse is
                      // written.
                      IntPtT c{0, 0}, u{5918000, 0}, v{0, 10};
                      d->Ellipse(&c, &u, &v);
                  },
                  true},
        CurveCase{"Ellipse",
                  [](IDevice* d) {
                      // An axis reaching INT_MAX pixels is beyond the limit.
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
                      // A centre at INT_MIN lies far beyond reach, so a short axis does not help.
                      d->EllipticalArcClose(IntPtT{INT_MIN, 0}, IntPtT{INT_MIN + 10, 0},
                                            IntPtT{INT_MIN, 10}, kEast, kNorth, kChord);
                  },
                  false}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return info.param.name; });
