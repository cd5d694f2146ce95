// Polylines and polygons: the exact lines they write, the attributes they
// bring up to date, the fill-style rule every filled primitive shares, the
// block-written point lists, and what a renderer makes of the result.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/PageRender.h"
#include "support/SameText.h"

namespace {

// Pointers to these are handed to the attribute sets, so they live for the whole program.
ColorValue kRed(255, 0, 0);
ColorValue kGreen(0, 255, 0);
ColorValue kBlue(0, 0, 255);

// The exact line the context writes for red: each component is printed with six decimals.
const char* const kRedLine = "1.000000 0.000000 0.000000 setrgbcolor\n";
// Written for the edge of a hatched polygon once the pattern has replaced the current colour.
const char* const kBlackLine = "0.000000 0.000000 0.000000 setrgbcolor\n";

class Vectors : public ::testing::Test {
protected:
    // Each test starts from a freshly opened device and context.
    void SetUp() override { h.Open(); }

    // A solid interior and round joins: with these every attribute the page
    // setup left in force is current, so a primitive writes only its path.
    void AllCurrent() {
        h.gc.fill->SetStyle(DrwFST_Solid);
        h.gc.line->SetJoin(DrwLJT_Round);
        h.gc.edge->SetJoin(DrwLJT_Round);
        // Apply's output is discarded by Take, so what a test takes afterwards is only what came
        // after this point.
        h.Apply();
        h.Take();
    }

    Harness h;
};

// ---- Polyline ----

TEST_F(Vectors, PolylineWritesAMoveALinePerFurtherPointAndAStroke) {
    AllCurrent();
    struct Case {
        std::vector<IntPtT> points;
        const char* lines;
    };
    // A single point gives a move and a stroke with no line. The extremes of int are written in
    // full.
    const Case cases[] = {
        {{{5, 7}}, "5 7 M\nS\n"},
        {{{0, 0}, {10, -20}}, "0 0 M\n10 -20 L\nS\n"},
        {{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}, "1 2 M\n3 4 L\n5 6 L\n7 8 L\n9 10 L\nS\n"},
        {{{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}},
         "-2147483648 2147483647 M\n2147483647 -2147483648 L\nS\n"},
    };
    for (const Case& c : cases) {
        std::vector<IntPtT> points = c.points;
        h.device->Polyline(points.data(), static_cast<int>(points.size()));
        // Take hands back and clears what was written, so each case is compared on its own.
        EXPECT_EQ(h.Take(), c.lines);
    }
}

TEST_F(Vectors, PolylineWritesOnlyTheLineAttributesThatChanged) {
    AllCurrent();
    h.gc.line->SetColor(&kRed);
    h.gc.line->SetWidth(2);
    h.gc.line->SetType(DrwLST_Dashed);
    h.gc.line->SetJoin(DrwLJT_Bevel);
    // The edge width is pending too, yet it never appears in the polyline's text below.
    h.gc.edge->SetWidth(7); // the edge set plays no part in a polyline
    h.Apply();
    EXPECT_EQ(h.Take(), kRedLine); // the context writes its last colour at once

    IntPtT points[] = {{0, 0}, {10, 10}};
    h.device->Polyline(points, 2);
    // The width, the dash for the dashed type and the bevel join (2) are written just before the
    // path, and only because they changed.
    EXPECT_EQ(h.Take(),
              "2.000 setlinewidth\n"
              "[110 50] 0 setdash\n"
              "2 setlinejoin\n"
              "0 0 M\n10 10 L\nS\n");
    // The second call finds every attribute current and writes the path alone.
    h.device->Polyline(points, 2);
    EXPECT_EQ(h.Take(), "0 0 M\n10 10 L\nS\n");
}

// ---- FillPolygon ----

TEST_F(Vectors, FillPolygonFillsInTheLineColourAndLeavesWidthDashAndJoinPending) {
    AllCurrent();
    h.gc.line->SetColor(&kRed);
    h.gc.line->SetWidth(5);
    h.gc.line->SetType(DrwLST_Dotted);
    h.gc.line->SetJoin(DrwLJT_Mitre);
    h.gc.fill->SetColor(&kBlue); // the last colour: written now, not used below
    h.Apply();
    // Applying writes at once the colour set last, blue, even though this test fills in red.
    EXPECT_EQ(h.Take(), "0.000000 0.000000 1.000000 setrgbcolor\n");

    IntPtT points[] = {{0, 0}, {10, 0}, {10, 10}};
    h.device->FillPolygon(points, 3);
    // The fill uses the line colour, so red must be written again over the blue. The path is
    // closed and filled with fill, not eofill.
    EXPECT_EQ(h.Take(), std::string(kRedLine) + "0 0 M\n10 0 L\n10 10 L\nclosepath\nfill\n");
    // The width, dash and join are still pending for the next stroke.
    h.device->Polyline(points, 2);
    // The dotted type writes [20 60], and the mitre join writes 0.
    EXPECT_EQ(h.Take(), "5.000 setlinewidth\n[20 60] 0 setdash\n0 setlinejoin\n0 0 M\n10 0 L\nS\n");
}

// ---- FilledPolygon ----

TEST_F(Vectors, FilledPolygonPaintsTheInteriorThenStrokesTheClosedOutline) {
    AllCurrent();
    const IntPtT triangle[] = {{10, 10}, {90, 10}, {50, 80}};
    h.device->FilledPolygon(triangle, 3);
    // Interior and outline each restate the whole path. The fill uses eofill; newpath clears it
    // before the outline is closed and stroked. With everything current, no attribute lines come
    // between.
    EXPECT_EQ(h.Take(),
              "\n"
              "% Filled polygon fill:\n"
              "10 10 M\n90 10 L\n50 80 L\n"
              "eofill\n"
              "newpath\n"
              "10 10 M\n90 10 L\n50 80 L\n"
              "closepath\n"
              "S\n");
}

TEST_F(Vectors, FilledPolygonTakesTheFillColourInsideAndTheEdgeSetOutside) {
    AllCurrent();
    h.gc.fill->SetColor(&kGreen);
    h.gc.edge->SetColor(&kRed);
    h.gc.edge->SetWidth(3);
    h.gc.edge->SetType(DrwLST_Centerline);
    h.gc.edge->SetJoin(DrwLJT_Mitre);
    h.gc.line->SetWidth(9); // the line set plays no part
    h.Apply();
    // Green is the colour set last, so Apply writes it now and the fill below uses it without
    // rewriting it.
    EXPECT_EQ(h.Take(), "0.000000 1.000000 0.000000 setrgbcolor\n");

    const IntPtT square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    h.device->FilledPolygon(square, 4);
    // Red, width 3, the centerline dash and the mitre join are written only before the outline;
    // the line set's width 9 never appears.
    EXPECT_EQ(h.Take(),
              "\n% Filled polygon fill:\n"
              "0 0 M\n4 0 L\n4 4 L\n0 4 L\neofill\nnewpath\n" +
                  std::string(kRedLine) +
                  "3.000 setlinewidth\n"
                  "[120 50 20 50] 0 setdash\n"
                  "0 setlinejoin\n"
                  "0 0 M\n4 0 L\n4 4 L\n0 4 L\nclosepath\nS\n");
}

TEST_F(Vectors, FilledPolygonWithAnInvisibleEdgeWritesTheEdgeAttributesButNoOutline) {
    AllCurrent();
    h.gc.edge->SetType(DrwLST_Invisible);
    h.gc.edge->SetWidth(4);
    h.gc.edge->SetJoin(DrwLJT_Bevel);
    h.gc.fill->SetStyle(DrwFST_Hollow);
    h.Apply();
    h.Take();
    const IntPtT triangle[] = {{10, 10}, {90, 10}, {50, 80}};
    h.device->FilledPolygon(triangle, 3);
    // With a hollow fill and an invisible edge, nothing is drawn, yet the changed width and join
    // are still brought up to date.
    EXPECT_EQ(h.Take(), "4.000 setlinewidth\n2 setlinejoin\n"); // 99 writes no dash
    h.device->FilledPolygon(triangle, 3);
    // The attributes are now current, so a repeat writes nothing at all.
    EXPECT_EQ(h.Take(), "");

    h.gc.fill->SetStyle(DrwFST_Solid);
    h.Apply();
    h.device->FilledPolygon(triangle, 3);
    // A solid fill still paints the interior while the invisible edge keeps the outline away.
    EXPECT_EQ(h.Take(), "\n% Filled polygon fill:\n10 10 M\n90 10 L\n50 80 L\neofill\nnewpath\n");
}

TEST_F(Vectors, HatchedPolygonSelectsThePatternEveryTimeAndRewritesTheEdgeColour) {
    AllCurrent();
    h.gc.fill->SetStyle(DrwFST_Hatch);
    h.gc.fill->SetColor(&kGreen);
    h.gc.hatch->SetStyle(DrwHST_Cross);
    h.Apply();
    h.Take();
    const IntPtT triangle[] = {{10, 10}, {90, 10}, {50, 80}};
    // The pattern space and hatch colour are chosen afresh on every call, and they displace the
    // current colour. The edge's black must therefore be written again before each outline, which
    // makes two calls give identical text.
    const std::string once =
        "\n% Filled polygon fill:\n"
        "[/Pattern /DeviceRGB] setcolorspace\n"
        "0.000000 1.000000 0.000000 HatchPtrnCVL setcolor\n"
        "10 10 M\n90 10 L\n50 80 L\neofill\nnewpath\n" +
        std::string(kBlackLine) + "10 10 M\n90 10 L\n50 80 L\nclosepath\nS\n";
    h.device->FilledPolygon(triangle, 3);
    EXPECT_EQ(h.Take(), once);
    h.device->FilledPolygon(triangle, 3);
    EXPECT_EQ(h.Take(), once);
}

// Every filled primitive decides the same way whether it paints an interior
// and whether the interior is hatched.
TEST_F(Vectors, FillStyleRuleIsSharedByEveryFilledPrimitive) {
    AllCurrent();
    h.gc.hatch->SetStyle(DrwHST_Horizontal);
    h.Apply();
    struct Row {
        int fillStyle;
        bool paints;
        bool hatched;
    };
    // Styles 0, 4 and 7 paint nothing, and only 3 is hatched. Every other value, -1 and 99 among
    // them, paints a plain interior.
    const Row rule[] = {
        {0, false, false}, {1, true, false}, {2, true, false}, {3, true, true},
        {4, false, false}, {5, true, false}, {6, true, false}, {7, false, false},
        {8, true, false},  {-1, true, false}, {99, true, false},
    };
    const IntPtT triangle[] = {{10, 10}, {90, 10}, {50, 80}};
    const DrwEdgeFT flags[] = {DrwEdgeFT_Visible, DrwEdgeFT_Visible, DrwEdgeFT_CloseVisible};
    const IntPtT center{50, 50}, start{100, 50}, end{50, 100};
    for (const Row& row : rule) {
        SCOPED_TRACE("fill style " + std::to_string(row.fillStyle));
        h.gc.fill->SetStyle(static_cast<DrwFST>(row.fillStyle));
        h.Apply();
        // Discards what Apply wrote, so the text below belongs to the primitive alone.
        h.Take();
        const char* const hatch = "HatchPtrnHL setcolor\n";

        h.device->FilledPolygon(triangle, 3);
        std::string text = h.Take();
        // The same two checks follow every primitive: "eofill" marks a painted interior, and the
        // pattern's setcolor line marks a hatched one.
        EXPECT_EQ(text.find("eofill") != std::string::npos, row.paints) << text;
        EXPECT_EQ(text.find(hatch) != std::string::npos, row.hatched) << text;

        h.device->FilledPolygonSet(triangle, flags, 3);
        text = h.Take();
        EXPECT_EQ(text.find("eofill") != std::string::npos, row.paints) << text;
        EXPECT_EQ(text.find(hatch) != std::string::npos, row.hatched) << text;

        h.device->FilledCircle(center, 20);
        text = h.Take();
        EXPECT_EQ(text.find("eofill") != std::string::npos, row.paints) << text;
        EXPECT_EQ(text.find(hatch) != std::string::npos, row.hatched) << text;

        h.device->ArcClose(center, 50, start, end, DrwArcCT_Pie);
        text = h.Take();
        EXPECT_EQ(text.find("eofill") != std::string::npos, row.paints) << text;
        EXPECT_EQ(text.find(hatch) != std::string::npos, row.hatched) << text;
    }
}

TEST_F(Vectors, NoPointsOrNoArrayWritesNothing) {
    // Never applied before any drawing, this width would appear in the output if an empty call
    // wrote its pending attributes.
    h.gc.line->SetWidth(6); // pending: it must not be written either
    h.gc.edge->SetWidth(6);
    h.gc.fill->SetStyle(DrwFST_Solid);
    h.Apply();
    h.Take();
    IntPtT one[] = {{1, 1}};
    // Zero, negative and the most negative counts are all treated as no points.
    for (int count : {0, -1, INT_MIN}) {
        h.device->Polyline(one, count);
        h.device->FillPolygon(one, count);
        h.device->FilledPolygon(one, count);
    }
    // A null array with a positive count writes nothing either.
    h.device->Polyline(nullptr, 3);
    h.device->FillPolygon(nullptr, 3);
    h.device->FilledPolygon(nullptr, 3);
    EXPECT_EQ(h.Take(), "");
}

// ---- Block-written point lists ----

std::string PointLines(const std::vector<IntPtT>& points) {
    // Builds the expected text as one line per point: a move for the first, a line for each after.
    // Values are printed through long; 64 bytes leave room for two 11-character integers.
    std::string text;
    char line[64];
    for (size_t i = 0; i < points.size(); ++i) {
        std::snprintf(line, sizeof line, i == 0 ? "%ld %ld M\n" : "%ld %ld L\n",
                      static_cast<long>(points[i].x), static_cast<long>(points[i].y));
        text += line;
    }
    return text;
}

// Enough points for many blocks, with numbers of every width and sign.
std::vector<IntPtT> ManyPoints(int count) {
    std::vector<IntPtT> points;
    // A fixed seed makes the points the same on every run; unsigned arithmetic wraps modulo 2^32.
    unsigned int state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        // A shift of 0 to 31 gives values whose digit counts range from one to ten.
        const int shift = static_cast<int>(state % 32);
        int x = static_cast<int>(state >> shift);
        // Every third value is negated, points 0, 1000, 2000 and so on take INT_MIN, and the point
        // after each takes INT_MAX.
        if (i % 3 == 0) x = -x;
        if (i % 1000 == 0) x = INT_MIN;
        if (i % 1000 == 1) x = INT_MAX;
        // y is 0 at every seventh point and -i elsewhere, so it too varies in sign and width.
        points.push_back(IntPtT{x, i % 7 == 0 ? 0 : -i});
    }
    return points;
}

TEST_F(Vectors, LongPointListsAreTheSameBytesAsOneLinePerPointAndKeepTheirPlace) {
    AllCurrent();
    const std::vector<IntPtT> points = ManyPoints(200000);
    const std::string list = PointLines(points);
    // The expected list must exceed 256 KiB, long enough to be written in several pieces.
    ASSERT_GT(list.size(), 4u * 64 * 1024);
    std::vector<IntPtT> copy = points;

    h.gc.line->SetWidth(2);
    h.Apply();
    h.device->Polyline(copy.data(), static_cast<int>(copy.size()));
    // The width goes before the whole list and the stroke after it.
    EXPECT_TRUE(SameText(h.Take(), "2.000 setlinewidth\n" + list + "S\n"));

    h.device->FillPolygon(copy.data(), static_cast<int>(copy.size()));
    EXPECT_TRUE(SameText(h.Take(), list + "closepath\nfill\n"));

    // Attribute lines written between the two lists stay between them.
    h.gc.edge->SetColor(&kRed);
    h.gc.fill->SetColor(&kBlue);
    h.Apply();
    h.Take();
    h.device->FilledPolygon(copy.data(), static_cast<int>(copy.size()));
    // The edge's red and width go between the two copies of the list, after the fill's newpath.
    // Width 0.300 must be written again because the polyline left 2.000 in force.
    EXPECT_TRUE(SameText(h.Take(), "\n% Filled polygon fill:\n" + list + "eofill\nnewpath\n" +
                                       kRedLine + "0.300 setlinewidth\n" + list +
                                       "closepath\nS\n"));
}

// ---- Rendered ----

class VectorsRendered : public ::testing::Test {
protected:
    void SetUp() override {
        // 25.4 / 72 mm is one point, so drawing coordinates land on the page as points.
        h.profile.mmPerPixel = 25.4 / 72; // one device pixel is one point
        h.Open();
    }
    Harness h;
};

const Rgb8 kWhite8{255, 255, 255};
const Rgb8 kRed8{255, 0, 0};
const Rgb8 kBlue8{0, 0, 255};
const Rgb8 kGreen8{0, 255, 0};

TEST_F(VectorsRendered, AFilledPolygonIsPaintedWhereTheScalePutsIt) {
    REQUIRE_GHOSTSCRIPT();
    h.gc.fill->SetStyle(DrwFST_Solid);
    h.gc.fill->SetColor(&kRed);
    h.Apply();
    const IntPtT triangle[] = {{100, 100}, {300, 100}, {100, 300}};
    h.device->FilledPolygon(triangle, 3);
    h.gc.line->SetColor(&kBlue);
    h.gc.line->SetWidth(10);
    h.Apply();
    IntPtT line[] = {{400, 500}, {600, 500}};
    h.device->Polyline(line, 2);
    IntPtT square[] = {{400, 100}, {500, 100}, {500, 200}, {400, 200}};
    h.device->FillPolygon(square, 4);

    const Picture p = CloseAndRender(h);
    // The triangle's hypotenuse runs where x + y = 400: 120 + 120 and 180 + 180 lie inside, and
    // 250 + 250 = 500 lies beyond.
    EXPECT_TRUE(NearColour(p.AtPoint(120, 120), kRed8)) << p.AtPoint(120, 120);
    EXPECT_TRUE(NearColour(p.AtPoint(180, 180), kRed8)) << p.AtPoint(180, 180);
    EXPECT_TRUE(NearColour(p.AtPoint(250, 250), kWhite8)) << p.AtPoint(250, 250); // beyond the slope
    // x = 90 is left of the triangle's vertical side at x = 100.
    EXPECT_TRUE(NearColour(p.AtPoint(90, 120), kWhite8)) << p.AtPoint(90, 120);
    // The 10-point blue line along y = 500 covers about 495 to 505, so y = 520 stays white.
    EXPECT_TRUE(NearColour(p.AtPoint(500, 500), kBlue8)) << p.AtPoint(500, 500);
    EXPECT_TRUE(NearColour(p.AtPoint(500, 520), kWhite8)) << p.AtPoint(500, 520);
    // FillPolygon fills in the line colour, which by now is blue.
    EXPECT_TRUE(NearColour(p.AtPoint(450, 150), kBlue8)) << p.AtPoint(450, 150);
    // y = 220 is above the square's top edge at 200.
    EXPECT_TRUE(NearColour(p.AtPoint(450, 220), kWhite8)) << p.AtPoint(450, 220);
}

TEST_F(VectorsRendered, AHatchedSquareShowsTheHatchColourAndWhite) {
    REQUIRE_GHOSTSCRIPT();
    h.gc.fill->SetStyle(DrwFST_Hatch);
    h.gc.fill->SetColor(&kGreen);
    h.gc.hatch->SetStyle(DrwHST_Cross);
    h.gc.edge->SetType(DrwLST_Invisible);
    h.Apply();
    const IntPtT square[] = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    h.device->FilledPolygon(square, 4);

    const Picture p = CloseAndRender(h);
    // Both the hatch colour and white inside the square show a hatch rather than a solid fill.
    EXPECT_TRUE(p.AnyInBox(150, 150, 250, 250, kGreen8));
    EXPECT_TRUE(p.AnyInBox(150, 150, 250, 250, kWhite8));
    EXPECT_FALSE(p.AnyInBox(150, 150, 250, 250, Rgb8{0, 0, 0}, 60)); // no solid black fill
    // With the edge invisible, nothing green may appear outside the square.
    EXPECT_FALSE(p.AnyInBox(320, 320, 400, 400, kGreen8));             // nothing outside
}

} // namespace
