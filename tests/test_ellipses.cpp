// Ellipses, elliptical arcs and closed elliptical arcs: the interior and
// outline paths they write, the attributes they select, and that an ellipse
// without a usable shape leaves the page untouched.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/Ghostscript.h"
#include "support/PageRender.h"
#include "support/Harness.h"

namespace {
const IntPtT kCenter{200, 150};
const IntPtT kRight{260, 150}; // semi-axis 60 along x
const IntPtT kDown{200, 120};  // semi-axis 30 along y
// The quarter from the right end to the lower end, at parametric 0 and -90.
const std::string kQuarterArc =
    "0.000000 200 150 60.000000 30.000000 0.000000 -90.000000 ellipse\n";

class Ellipses : public ::testing::Test {
protected:
    void SetUp() override {
        h.Open();
        // The join the page starts with, so only what a test changes is written.
        h.gc.GetEdgeContext()->SetJoin(static_cast<DrwLJT>(3));
        h.Apply();
    }

    // Sets attributes and forgets what applying them wrote.
    void Fill(int style) {
        h.gc.GetFillContext()->SetStyle(static_cast<DrwFST>(style));
        Settle();
    }
    void Settle() {
        h.Apply();
        h.Take();
    }
    DeviceEdgeContext* Edge() { return h.gc.GetEdgeContext(); }

    std::string WholeEllipse(IntPtT center, IntPtT c1, IntPtT c2) {
        h.device->Ellipse(&center, &c1, &c2);
        return h.Take();
    }
    std::string Closed(int type, IntPtT center = kCenter, IntPtT c1 = kRight, IntPtT c2 = kDown,
                       IntPtT start = kRight, IntPtT end = kDown) {
        h.device->EllipticalArcClose(center, c1, c2, start, end, static_cast<DrwArcCT>(type));
        return h.Take();
    }

    Harness h;
    ColorValue red{255, 0, 0};
    ColorValue green{0, 255, 0};
    ColorValue blue{0, 0, 255};
};
} // namespace

TEST_F(Ellipses, FilledEllipseFillsThenOutlinesWithTheEdgeSet) {
    h.gc.GetFillContext()->SetColor(&red);
    Edge()->SetColor(&blue);
    Edge()->SetWidth(2);
    Fill(1); // applying wrote red, the last colour copied
    const std::string line = "16.845034 100 100 32.566165 18.424030 0 360 ellipse\n";
    EXPECT_EQ(WholeEllipse({100, 100}, {130, 100}, {110, 120}),
              line + "eofill\nnewpath\n"
                     "0.000000 0.000000 1.000000 setrgbcolor\n"
                     "2.000 setlinewidth\n" +
                  line + "closepath\nS\n");
    // Drawn again: the fill colour is written back, the width stays.
    EXPECT_EQ(WholeEllipse({100, 100}, {130, 100}, {110, 120}),
              "1.000000 0.000000 0.000000 setrgbcolor\n" + line +
                  "eofill\nnewpath\n"
                  "0.000000 0.000000 1.000000 setrgbcolor\n" +
                  line + "closepath\nS\n");
}

TEST_F(Ellipses, FillStyleSelectsTheInterior) {
    const std::string line = "0.000000 0 0 10.000000 5.000000 0 360 ellipse\n";
    const std::string outline = line + "closepath\nS\n";
    const std::string solid = line + "eofill\nnewpath\n" + outline;
    h.gc.GetHatchContext()->SetStyle(static_cast<DrwHST>(1));
    const struct {
        int style;
        std::string text;
    } cases[] = {
        {0, outline},
        {4, outline},
        {7, outline},
        {1, solid},
        {2, solid},
        {3, "[/Pattern /DeviceRGB] setcolorspace\n"
            "0.000000 0.000000 0.000000 HatchPtrnHL setcolor\n" +
                line + "eofill\nnewpath\n" +
                "0.000000 0.000000 0.000000 setrgbcolor\n" + outline},
    };
    for (const auto& c : cases) {
        Fill(c.style);
        EXPECT_EQ(WholeEllipse({0, 0}, {10, 0}, {0, 5}), c.text) << "fill style " << c.style;
    }
}

TEST_F(Ellipses, EllipseOutlineIgnoresVisibilityAndKeepsTheDashForType99) {
    Edge()->SetVisibility(0);
    Edge()->SetType(static_cast<DrwLST>(99));
    Settle();
    EXPECT_EQ(WholeEllipse({0, 0}, {10, 0}, {0, 5}),
              "0.000000 0 0 10.000000 5.000000 0 360 ellipse\nclosepath\nS\n");
}

TEST_F(Ellipses, ArcStrokesWithTheEdgeSetAndWritesOnlyChanges) {
    h.gc.GetLineContext()->SetColor(&green);
    h.gc.GetLineContext()->SetWidth(5);
    Edge()->SetColor(&blue);
    Edge()->SetWidth(2);
    Edge()->SetType(static_cast<DrwLST>(1));
    Edge()->SetJoin(static_cast<DrwLJT>(4));
    Settle(); // applying wrote blue, the edge colour being copied last
    const IntPtT c{0, 0}, c1{10, 0}, c2{0, 5};
    const std::string arc = "0.000000 0 0 10.000000 5.000000 63.434949 -90.000000 ellipse\nS\n";

    h.device->EllipticalArc(c, c1, c2, {3, 3}, {0, -7});
    EXPECT_EQ(h.Take(), "2.000 setlinewidth\n[110 50] 0 setdash\n2 setlinejoin\n" + arc);
    h.device->EllipticalArc(c, c1, c2, {3, 3}, {0, -7});
    EXPECT_EQ(h.Take(), arc);
    // Start and end in one direction: a zero sweep, not a whole ellipse.
    h.device->EllipticalArc(c, c1, c2, {3, 3}, {6, 6});
    EXPECT_EQ(h.Take(), "0.000000 0 0 10.000000 5.000000 63.434949 63.434949 ellipse\nS\n");
}

TEST_F(Ellipses, ClosedArcPathsByCloseType) {
    Fill(1); // black on black: no colour commands
    const std::string chordInterior = "260 150 M\n" + kQuarterArc + "closepath\neofill\nnewpath\n";
    const struct {
        int type;
        std::string text;
    } cases[] = {
        {0, chordInterior + kQuarterArc + "S\n"},
        {1, chordInterior + "200 120 M\n260 150 L\n" + kQuarterArc + "260 150 L\nS\nnewpath\n"},
        {2, "260 150 M\n" + kQuarterArc + "200 150 L\nclosepath\neofill\nnewpath\n" +
                "200 120 M\n200 150 L\n260 150 L\n" + kQuarterArc + "200 150 L\nS\nnewpath\n"},
        // Types the enumeration does not name: filled as 0 and 1, outlined
        // from the end point along the chord, not closed.
        {5, chordInterior + "200 120 M\n260 150 L\n" + kQuarterArc + "S\n"},
        {-1, chordInterior + "200 120 M\n260 150 L\n" + kQuarterArc + "S\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Closed(c.type), c.text) << "close type " << c.type;
}

TEST_F(Ellipses, PieSelectsInteriorThenEdgeAttributes) {
    h.gc.GetFillContext()->SetColor(&red);
    Edge()->SetColor(&blue);
    Edge()->SetWidth(2);
    Edge()->SetJoin(static_cast<DrwLJT>(0));
    Fill(1);
    const std::string interior = "260 150 M\n" + kQuarterArc +
                                 "200 150 L\nclosepath\neofill\nnewpath\n";
    const std::string outline =
        "200 120 M\n200 150 L\n260 150 L\n" + kQuarterArc + "200 150 L\nS\nnewpath\n";
    EXPECT_EQ(Closed(2), interior +
                             "0.000000 0.000000 1.000000 setrgbcolor\n"
                             "2.000 setlinewidth\n0 setlinejoin\n" +
                             outline);
    EXPECT_EQ(Closed(2), "1.000000 0.000000 0.000000 setrgbcolor\n" + interior +
                             "0.000000 0.000000 1.000000 setrgbcolor\n" + outline);
}

TEST_F(Ellipses, ClosedArcEndsAreTheMovedPoints) {
    // (3, 3) meets the ellipse at (4.47, 4.47), (0, -7) at (0, -5).
    const std::string expected = "0 -5 M\n4 4 L\n"
                                 "0.000000 0 0 10.000000 5.000000 63.434949 -90.000000 ellipse\n"
                                 "4 4 L\nS\nnewpath\n";
    for (int style : {0, 4, 7}) {
        Fill(style);
        EXPECT_EQ(Closed(1, {0, 0}, {10, 0}, {0, 5}, {3, 3}, {0, -7}), expected)
            << "fill style " << style;
    }
}

TEST_F(Ellipses, ClosedArcWithEdgeType99WritesInteriorAndEdgeAttributesOnly) {
    Edge()->SetType(static_cast<DrwLST>(99));
    Edge()->SetColor(&blue);
    Fill(1); // applying wrote blue; the fill stays black
    EXPECT_EQ(Closed(2), "0.000000 0.000000 0.000000 setrgbcolor\n"
                         "260 150 M\n" +
                             kQuarterArc +
                             "200 150 L\nclosepath\neofill\nnewpath\n"
                             "0.000000 0.000000 1.000000 setrgbcolor\n");
}

TEST_F(Ellipses, CloseTypeWholeEllipseIsTheEllipse) {
    const IntPtT center{100, 100}, c1{130, 100}, c2{110, 120};
    for (int style : {1, 0}) {
        Fill(style);
        const std::string whole = WholeEllipse(center, c1, c2);
        ASSERT_NE(whole.find("0 360 ellipse"), std::string::npos);
        // start and end play no part, not even when one is the centre.
        EXPECT_EQ(Closed(3, center, c1, c2, {0, 0}, center), whole) << "fill style " << style;
    }
}

TEST_F(Ellipses, NoUsableShapeLeavesThePageUntouched) {
    // Attributes that every drawing primitive would write first.
    h.gc.GetFillContext()->SetColor(&red);
    Edge()->SetColor(&blue);
    Edge()->SetWidth(3);
    Edge()->SetType(static_cast<DrwLST>(1));
    Edge()->SetJoin(static_cast<DrwLJT>(4));
    Fill(1);
    const struct {
        const char* what;
        IntPtT c1, c2;
    } cases[] = {
        {"collinear", {10, 0}, {20, 0}},
        {"opposite", {-10, -5}, {20, 10}},
        {"one zero semi-diameter", {0, 0}, {0, 5}},
        {"both zero", {0, 0}, {0, 0}},
        // det is 1, but the minor axis vanishes in double precision.
        {"too thin to compute", {100000, 100001}, {100001, 100002}},
    };
    const IntPtT center{0, 0};
    for (const auto& c : cases) {
        EXPECT_EQ(WholeEllipse(center, c.c1, c.c2), "") << c.what;
        h.device->EllipticalArc(center, c.c1, c.c2, {3, 3}, {0, -7});
        EXPECT_EQ(h.Take(), "") << c.what;
        for (int type = 0; type <= 3; ++type)
            EXPECT_EQ(Closed(type, center, c.c1, c.c2, {3, 3}, {0, -7}), "")
                << c.what << ", close type " << type;
    }
    // Nothing was recorded as written either: a drawable ellipse still writes
    // every edge attribute.
    const std::string line = "0.000000 0 0 10.000000 5.000000 0 360 ellipse\n";
    EXPECT_EQ(WholeEllipse({0, 0}, {10, 0}, {0, 5}),
              line + "eofill\nnewpath\n0.000000 0.000000 1.000000 setrgbcolor\n"
                     "3.000 setlinewidth\n[110 50] 0 setdash\n" +
                  line + "closepath\nS\n");
}

TEST_F(Ellipses, NullPointsDrawNothing) {
    IntPtT p{0, 0}, q{10, 0}, r{0, 5};
    h.device->Ellipse(nullptr, &q, &r);
    h.device->Ellipse(&p, nullptr, &r);
    h.device->Ellipse(&p, &q, nullptr);
    EXPECT_EQ(h.Take(), "");
}

TEST_F(Ellipses, CoordinatesAtTheEndsOfTheIntRange) {
    Fill(1);
    // An ellipse reaching that far off the page cannot be placed: left out.
    const IntPtT center{INT_MIN, INT_MIN}, c1{INT_MAX, INT_MIN}, c2{INT_MIN, INT_MAX};
    EXPECT_EQ(WholeEllipse(center, c1, c2), "");
    EXPECT_EQ(Closed(2, center, c1, c2, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}), "");
    // Directions from the far ends of the range (differences beyond an int)
    // still meet the ellipse where they should: start on the right end,
    // end on the lower one.
    const std::string text = Closed(1, {-1000, 1000}, {-940, 1000}, {-1000, 970},
                                    {INT_MAX, 1000}, {-1000, INT_MIN});
    EXPECT_NE(text.find("-1000 970 M\n-940 1000 L\n"
                        "0.000000 -1000 1000 60.000000 30.000000 0.000000 -90.000000 ellipse\n"),
              std::string::npos)
        << text;
}

using EllipsesRendered = RenderedPage;

TEST_F(EllipsesRendered, FilledRotatedEllipseCoversItsAxesOnly) {
    REQUIRE_GHOSTSCRIPT();
    ColorValue red(255, 0, 0);
    h.gc.GetFillContext()->SetColor(&red);
    h.gc.GetFillContext()->SetStyle(static_cast<DrwFST>(1));
    h.Apply();
    // Major semi-axis 84.9 along +45 degrees, minor 21.2 along 135 degrees.
    IntPtT center{200, 300}, c1{260, 360}, c2{185, 315};
    h.device->Ellipse(&center, &c1, &c2);
    Render();
    const Rgb8 kRed = kRedPx, kWhite = kWhitePx;
    auto expectAt = [&](double x, double y, Rgb8 colour) { ExpectAt(x, y, colour); };
    expectAt(200, 300, kRed);
    expectAt(240, 340, kRed);  // along the major axis
    expectAt(160, 260, kRed);
    expectAt(170, 330, kWhite); // beyond the minor axis end
    expectAt(230, 270, kWhite);
    // Outside the bounding box (half-extent 61.8 on each side).
    expectAt(270, 300, kWhite);
    expectAt(130, 300, kWhite);
    expectAt(200, 370, kWhite);
    expectAt(200, 230, kWhite);
    expectAt(270, 370, kWhite);
    expectAt(130, 230, kWhite);
}
