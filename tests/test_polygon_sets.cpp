// Polygon sets: the fill pass that traces every polygon, the edge pass that
// strokes runs of visible edges, and a hole that a renderer leaves white.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/PageRender.h"
#include "support/SameText.h"

namespace {

ColorValue kRed(255, 0, 0);

// Each pass opens with its comment, and kEnd is written after every set, even when neither pass
// runs.
const char* const kFillComment = "\n% Filled polygon set fill:\n";
const char* const kEdgeComment = "\n% Filled polygon set edge:\n";
const char* const kEnd = "% End of filled polygon set\n\n";

class PolygonSets : public ::testing::Test {
protected:
    void SetUp() override {
        h.Open();
        // Round edge joins are the joins the page starts with.
        h.gc.edge->SetJoin(DrwLJT_Round);
        h.Apply();
    }
    // The fill style and the edge visibility; the other attributes stay current.
    void Passes(DrwFST fillStyle, unsigned short edgeVisible) {
        h.gc.fill->SetStyle(fillStyle);
        h.gc.edge->SetVisibility(edgeVisible);
        h.Apply();
        // Take drops the attribute lines that Apply wrote, so the next Take holds only the set's
        // own output.
        h.Take();
    }
    // Flags arrive as ints and are cast, so cases can pass values outside the flag type, such as
    // 5, 7 or 9. There is one flag for each point, and the number of points is the count passed.
    std::string Draw(const std::vector<IntPtT>& points, const std::vector<int>& flags) {
        std::vector<DrwEdgeFT> edgeFlags;
        for (int f : flags) edgeFlags.push_back(static_cast<DrwEdgeFT>(f));
        h.device->FilledPolygonSet(points.data(), edgeFlags.data(), static_cast<int>(points.size()));
        return h.Take();
    }
    // A set of points and flags, and the lines of one pass that it gives.
    struct FlagCase {
        const char* what;
        std::vector<IntPtT> points;
        std::vector<int> flags;
        const char* lines;
    };
    // Each case drawn alone: its lines between the pass's frame.
    void ExpectEach(const std::vector<FlagCase>& cases, const std::string& head,
                    const std::string& tail) {
        for (const FlagCase& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(Draw(c.points, c.flags), head + c.lines + tail);
        }
    }
    Harness h;
};

const std::vector<IntPtT> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

// Both polygons go into one path before eofill, so by the even-odd rule the triangle inside the
// square stays unpainted. In the edge pass, a closing flag draws back to the start and then
// retraces the first edge. This strokes the start corner as a join, since PostScript joins only
// segments within a path, not its two ends.
TEST_F(PolygonSets, SquareWithATriangularHole) {
    Passes(DrwFST_Solid, 1);
    const std::vector<IntPtT> points = {{0, 0},   {100, 0},  {100, 100}, {0, 100},
                                        {25, 25}, {75, 25}, {50, 75}};
    EXPECT_EQ(Draw(points, {1, 1, 1, 3, 1, 1, 3}),
              "\n% Filled polygon set fill:\n"
              "0 0 M\n100 0 L\n100 100 L\n0 100 L\nclosepath\n"
              "25 25 M\n75 25 L\n50 75 L\nclosepath\n"
              "eofill\nnewpath\n"
              "\n% Filled polygon set edge:\n"
              "0 0 M\n100 0 L\n100 100 L\n0 100 L\n0 0 L\n100 0 L\nS\n"
              "25 25 M\n75 25 L\n50 75 L\n25 25 L\n75 25 L\nS\n"
              "newpath\n"
              "% End of filled polygon set\n\n");
}

// The edge pass alone, flag by flag.
TEST_F(PolygonSets, EdgePassStrokesEachRunOfVisibleEdges) {
    Passes(DrwFST_Hollow, 1);
    const std::vector<IntPtT> twoTriangles = {{0, 0}, {10, 0}, {5, 9}, {20, 0}, {30, 0}, {25, 9}};
    // In the two-triangle case, flags 1, 1, 3 stroke the first triangle and retrace its first
    // edge. The second triangle's first flag 0 hides the edge from (20, 0), so the pen moves on to
    // (30, 0) and draws from there, and its close returns to (20, 0) without retracing the hidden
    // edge. When every edge is hidden, only moves are written and no S.
    ExpectEach({
        {"hidden first edge is neither drawn nor traced again", kSquare, {0, 1, 1, 3},
         "0 0 M\n100 0 M\n100 100 L\n0 100 L\n0 0 L\nS\n"},
        {"a hidden edge between two strokes, hidden closing edge", kSquare, {1, 0, 1, 2},
         "0 0 M\n100 0 L\nS\n100 100 M\n0 100 L\nS\n"},
        {"second triangle's first edge hidden: no retrace", twoTriangles, {1, 1, 3, 0, 1, 3},
         "0 0 M\n10 0 L\n5 9 L\n0 0 L\n10 0 L\nS\n20 0 M\n30 0 M\n25 9 L\n20 0 L\nS\n"},
        {"every edge hidden", kSquare, {0, 0, 0, 2}, "0 0 M\n100 0 M\n100 100 M\n0 100 M\n"},
        {"a lone point closing on itself", {{7, 8}}, {3}, "7 8 M\n7 8 L\nS\n"},
        // A line after the stroke would have no current point: a move follows.
        {"an unknown flag ends the stroke like a hidden edge", kSquare, {1, 5, 1, 3},
         "0 0 M\n100 0 L\nS\n100 100 M\n0 100 L\n0 0 L\n100 0 L\nS\n"},
        {"the array ends the last polygon after a hidden edge", kSquare, {1, 1, 0, 1},
         "0 0 M\n100 0 L\n100 100 L\nS\n0 100 M\n"},
        // Visible edges of an unclosed last polygon are stroked, not dropped.
        {"the array ends the last polygon after visible edges", kSquare, {1, 1, 1, 1},
         "0 0 M\n100 0 L\n100 100 L\n0 100 L\nS\n"},
    }, kEdgeComment, std::string("newpath\n") + kEnd);
}

// The fill pass alone: every polygon through all its points, each closed.
TEST_F(PolygonSets, FillPassTracesEveryPolygonWhateverItsVisibility) {
    Passes(DrwFST_Solid, 0);
    // The closing flag 3 on the third point ends the square there as a triangle. The fourth point
    // then starts a polygon that the array ends, traced as a lone move and closed. The unknown
    // flag 7 on the second point drops the third point, (100, 100), from the path.
    ExpectEach({
        {"hidden edges are filled too", kSquare, {0, 0, 0, 2},
         "0 0 M\n100 0 L\n100 100 L\n0 100 L\nclosepath\n"},
        {"the array ends the last polygon", kSquare, {1, 1, 3, 1},
         "0 0 M\n100 0 L\n100 100 L\nclosepath\n0 100 M\nclosepath\n"},
        {"an unknown flag skips the next point", kSquare, {1, 7, 1, 3},
         "0 0 M\n100 0 L\n0 100 L\nclosepath\n"},
    }, kFillComment, std::string("eofill\nnewpath\n") + kEnd);
}

TEST_F(PolygonSets, PassesRunOnlyWhenAskedForAndTheEndCommentAlways) {
    Passes(DrwFST_Empty, 0);
    EXPECT_EQ(Draw(kSquare, {1, 1, 1, 3}), kEnd);

    // No points: each pass still frames an empty path.
    h.gc.fill->SetColor(&kRed);
    h.gc.edge->SetWidth(2);
    h.Apply();
    Passes(DrwFST_Solid, 1);
    // With no points, the fill pass still writes eofill and the edge pass writes its empty frame.
    // The edge pass first writes the edge's black colour and its width of 2, since the fill's red
    // was what stood in force.
    h.device->FilledPolygonSet(nullptr, nullptr, 0);
    EXPECT_EQ(h.Take(), std::string(kFillComment) + "eofill\nnewpath\n" + kEdgeComment +
                            "0.000000 0.000000 0.000000 setrgbcolor\n2.000 setlinewidth\n"
                            "newpath\n" + kEnd);

    // Points promised but not given: nothing at all.
    const DrwEdgeFT flags[] = {DrwEdgeFT_Visible, DrwEdgeFT_CloseVisible};
    const IntPtT points[] = {{0, 0}, {1, 1}};
    // A null point or flag array with a count of 2 writes nothing at all, not even kEnd.
    h.device->FilledPolygonSet(nullptr, flags, 2);
    h.device->FilledPolygonSet(points, nullptr, 2);
    EXPECT_EQ(h.Take(), "");
}

TEST_F(PolygonSets, AnInvisibleEdgeTypeDoesNotHideTheEdges) {
    // Only the visibility setting and the per-edge flags decide what the edge pass strokes; the
    // line type set here changes nothing in it.
    h.gc.edge->SetType(DrwLST_Invisible);
    h.Apply();
    Passes(DrwFST_Hollow, 1);
    EXPECT_EQ(Draw(kSquare, {1, 1, 1, 2}), std::string(kEdgeComment) +
                                               "0 0 M\n100 0 L\n100 100 L\n0 100 L\nS\n"
                                               "newpath\n" + kEnd);
}

TEST_F(PolygonSets, ManyPolygonsKeepBothPassesAndTheirAttributesInOrder) {
    h.gc.fill->SetColor(&kRed);
    h.Apply();
    Passes(DrwFST_Solid, 1);
    std::vector<IntPtT> points;
    std::vector<int> flags;
    std::string fill, edges;
    // The loop builds 20000 triangles, each 50 wide and 2i high, with x starting at -1000000 in
    // steps of 100. For i = 1 the fill is -999900 -1 M, -999850 -1 L, -999900 1 L, closepath. The
    // edge colour is written only once, before the first edge.
    for (int i = 0; i < 20000; ++i) {
        const int x = -1000000 + 100 * i;
        points.insert(points.end(), {{x, -i}, {x + 50, -i}, {x, i}});
        flags.insert(flags.end(), {1, 1, 3});
        const std::string a = std::to_string(x) + " " + std::to_string(-i);
        const std::string b = std::to_string(x + 50) + " " + std::to_string(-i);
        const std::string c = std::to_string(x) + " " + std::to_string(i);
        fill += a + " M\n" + b + " L\n" + c + " L\nclosepath\n";
        edges += a + " M\n" + b + " L\n" + c + " L\n" + a + " L\n" + b + " L\nS\n";
    }
    // This makes sure the expected fill text alone is over 256 KiB.
    ASSERT_GT(fill.size(), 4u * 64 * 1024);
    EXPECT_TRUE(SameText(Draw(points, flags),
                         kFillComment + fill + "eofill\nnewpath\n" + kEdgeComment +
                             "0.000000 0.000000 0.000000 setrgbcolor\n" + edges + "newpath\n" +
                             kEnd));
}

TEST(PolygonSetsRendered, TheHoleIsWhiteAndTheRingHasTheFillColour) {
    REQUIRE_GHOSTSCRIPT();
    Harness h;
    h.profile.mmPerPixel = 25.4 / 72; // one device pixel is one point
    h.Open();
    h.gc.fill->SetStyle(DrwFST_Solid);
    h.gc.fill->SetColor(&kRed);
    h.Apply();
    const IntPtT points[] = {{100, 100}, {400, 100}, {400, 400}, {100, 400},
                             {200, 200}, {300, 200}, {300, 300}, {200, 300}};
    const DrwEdgeFT flags[] = {DrwEdgeFT_Visible, DrwEdgeFT_Visible, DrwEdgeFT_Visible,
                               DrwEdgeFT_CloseVisible, DrwEdgeFT_Visible, DrwEdgeFT_Visible,
                               DrwEdgeFT_Visible, DrwEdgeFT_CloseVisible};
    h.device->FilledPolygonSet(points, flags, 8);
    const Picture p = CloseAndRender(h);
    const Rgb8 red{255, 0, 0}, white{255, 255, 255};
    // The points (150, 150) and (350, 250) lie in the ring between the outer square (100 to 400)
    // and the hole (200 to 300). The point (250, 250) lies in the hole, and (450, 250) lies beyond
    // the square.
    EXPECT_TRUE(NearColour(p.AtPoint(150, 150), red)) << p.AtPoint(150, 150);
    EXPECT_TRUE(NearColour(p.AtPoint(350, 250), red)) << p.AtPoint(350, 250);
    EXPECT_TRUE(NearColour(p.AtPoint(250, 250), white)) << p.AtPoint(250, 250); // the hole
    EXPECT_TRUE(NearColour(p.AtPoint(450, 250), white)) << p.AtPoint(450, 250); // outside
}

// Flags outside the four values never leave a line without a current point.
TEST(PolygonSetsRendered, UnknownFlagsStillMakeAValidPage) {
    REQUIRE_GHOSTSCRIPT();
    Harness h;
    h.Open();
    h.gc.fill->SetStyle(DrwFST_Solid);
    h.Apply();
    const IntPtT points[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};
    // The sets cover an unknown flag in the middle, a negative flag, no known flag at all, no
    // closing flag, and an unknown first flag. All of them go into one page, which must render.
    const std::vector<std::vector<int>> sets = {
        {1, 5, 1, 3}, {1, 1, -1, 3}, {9, 9, 9, 9}, {1, 1, 1, 1}, {5, 1, 1, 3}};
    for (const std::vector<int>& set : sets) {
        std::vector<DrwEdgeFT> flags;
        for (int f : set) flags.push_back(static_cast<DrwEdgeFT>(f));
        h.device->FilledPolygonSet(points, flags.data(), 4);
    }
    ASSERT_EQ(h.Close(), 1);
    EXPECT_TRUE(RenderDocument(h.Document(), 72, nullptr));
}

} // namespace
