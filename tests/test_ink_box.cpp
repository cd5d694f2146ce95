// The ink box: each shape's box as the geometry gives it, and the same shape
// drawn by Ghostscript, whose bbox device must find exactly that box; the
// clip in force; the conversion to the box a header states.
#include <gtest/gtest.h>

#include <cmath>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "postscript/InkBox.h"
#include "support/Ghostscript.h"
#include "support/Harness.h"

using psink::Box;
using psink::InkBox;
using psink::Join;
using psink::Pen;
using psink::StrokePath;

namespace {
// The pen keeps half the line width, the distance the ink reaches on either side of the path: a
// PostScript 10 setlinewidth becomes halfWidth 5. A pen is solid unless dashed is asked for.
Pen MakePen(double width, Join join, bool dashed = false) {
    Pen pen;
    pen.halfWidth = width / 2;
    pen.join = join;
    pen.dashed = dashed;
    return pen;
}

// A shape twice: as the PostScript that paints it (round caps, miter limit
// 10, as the document's setup has them) and as the ink box's geometry.
struct Shape {
    const char* name;
    const char* postscript;
    std::function<Box()> box;
    Box expected; // where the numbers are plain to see; NaN: checked by Ghostscript alone
    // Whether the box is the ink's exactly; otherwise it contains the ink
    // (a dash may end anywhere, a glyph lies within the font's box).
    bool exact = true;
};

// Google Test prints a parameter through this overload, so a failing case is named by its
// description instead of by the bytes of the struct.
void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

// Only minX is tested for NaN. When it is NaN, the other three numbers of expected are never read,
// so those entries fill them with zeros.
const double kNaN = std::nan("");

Box Stroke(const std::function<void(StrokePath&)>& build, const Pen& pen) {
    StrokePath path(pen);
    build(path);
    return path.StrokeBox();
}

// Two legs rise 100 for each 50 across to an apex at (250, 300) and then fall back. The mitre,
// round, bevel and dashed cases share this path, so they differ only in the pen.
void Vee(StrokePath& p) {
    p.MoveTo(200, 200);
    p.LineTo(250, 300);
    p.LineTo(300, 200);
}

const Shape kShapes[] = {
    {"a line's round caps", "10 setlinewidth 200 200 moveto 300 200 lineto stroke",
     [] { return Stroke([](StrokePath& p) { p.MoveTo(200, 200); p.LineTo(300, 200); },
                        MakePen(10, Join::Mitre)); },
     {195, 195, 305, 205}},
    {"a slanted line", "6 setlinewidth 200 200 moveto 260 280 lineto stroke",
     [] { return Stroke([](StrokePath& p) { p.MoveTo(200, 200); p.LineTo(260, 280); },
                        MakePen(6, Join::Round)); },
     {197, 197, 263, 283}},
    {"a mitred corner: the tip", "0 setlinejoin 10 setlinewidth 200 200 moveto 250 300 lineto 300 200 lineto stroke",
     [] { return Stroke(Vee, MakePen(10, Join::Mitre)); },
     {195, 195, 305, 300 + 5 / std::sqrt(0.2)}},
    {"a round corner", "1 setlinejoin 10 setlinewidth 200 200 moveto 250 300 lineto 300 200 lineto stroke",
     [] { return Stroke(Vee, MakePen(10, Join::Round)); }, {195, 195, 305, 305}},
    {"a bevelled corner", "2 setlinejoin 10 setlinewidth 200 200 moveto 250 300 lineto 300 200 lineto stroke",
     [] { return Stroke(Vee, MakePen(10, Join::Bevel)); },
     {195, 195, 305, 300 + 5 / std::sqrt(5.0)}},
    {"a mitre past the limit is bevelled",
     "0 setlinejoin 10 setlinewidth 200 200 moveto 205 300 lineto 210 200 lineto stroke",
     [] { return Stroke([](StrokePath& p) { p.MoveTo(200, 200); p.LineTo(205, 300); p.LineTo(210, 200); },
                        MakePen(10, Join::Mitre)); },
     {kNaN, 0, 0, 0}},
    {"a closed square's mitres", "0 setlinejoin 8 setlinewidth 200 200 moveto 300 200 lineto 300 300 lineto 200 300 lineto closepath stroke",
     [] { return Stroke([](StrokePath& p) { p.MoveTo(200, 200); p.LineTo(300, 200); p.LineTo(300, 300); p.LineTo(200, 300); p.Close(); },
                        MakePen(8, Join::Mitre)); },
     {196, 196, 304, 304}},
    {"a closed triangle's mitres", "0 setlinejoin 4 setlinewidth 200 200 moveto 400 220 lineto 230 300 lineto closepath stroke",
     [] { return Stroke([](StrokePath& p) { p.MoveTo(200, 200); p.LineTo(400, 220); p.LineTo(230, 300); p.Close(); },
                        MakePen(4, Join::Mitre)); },
     {kNaN, 0, 0, 0}},
    {"a dashed corner may end in a cap", "0 setlinejoin [30 10] 0 setdash 10 setlinewidth 200 200 moveto 250 300 lineto 300 200 lineto stroke",
     [] { return Stroke(Vee, MakePen(10, Join::Mitre, true)); }, {195, 195, 305, 305}, false},
    {"a dot", "10 setlinewidth 300 300 moveto 300 300 lineto stroke",
     [] { return Stroke([](StrokePath& p) { p.MoveTo(300, 300); p.LineTo(300, 300); }, MakePen(10, Join::Mitre)); },
     {295, 295, 305, 305}},
    {"subpaths, as a polygon set's edges",
     "0 setlinejoin 4 setlinewidth 200 200 moveto 250 200 lineto 300 300 moveto 300 350 lineto 260 380 lineto stroke",
     [] { return Stroke([](StrokePath& p) { p.MoveTo(200, 200); p.LineTo(250, 200); p.MoveTo(300, 300); p.LineTo(300, 350); p.LineTo(260, 380); },
                        MakePen(4, Join::Mitre)); },
     {kNaN, 0, 0, 0}},
    {"a circle", "4 setlinewidth 300 300 50 0 .001 arcn closepath stroke",
     [] { return Stroke([](StrokePath& p) { p.Arc(300, 300, 50, 50, 0, 0, 0.001, true); p.Close(); },
                        MakePen(4, Join::Mitre)); },
     {248, 248, 352, 352}},
    {"a quarter arc", "2 setlinewidth 300 300 100 0 90 arc stroke",
     [] { return Stroke([](StrokePath& p) { p.Arc(300, 300, 100, 100, 0, 0, 90); }, MakePen(2, Join::Round)); },
     {299, 299, 401, 401}},
    {"an arc over the top", "2 setlinewidth 300 300 100 45 135 arc stroke",
     [] { return Stroke([](StrokePath& p) { p.Arc(300, 300, 100, 100, 0, 45, 135); }, MakePen(2, Join::Round)); },
     {300 - 100 * std::sqrt(0.5) - 1, 300 + 100 * std::sqrt(0.5) - 1, 300 + 100 * std::sqrt(0.5) + 1, 401}},
    {"an arc whose end lies below its start", "2 setlinewidth 300 300 100 300 30 arc stroke",
     [] { return Stroke([](StrokePath& p) { p.Arc(300, 300, 100, 100, 0, 300, 30); }, MakePen(2, Join::Round)); },
     {kNaN, 0, 0, 0}},
    {"a pie with mitres", "0 setlinejoin 6 setlinewidth 350 320 moveto 300 300 lineto 300 300 80 10 70 arc 300 300 lineto stroke",
     [] { return Stroke([](StrokePath& p) { p.MoveTo(350, 320); p.LineTo(300, 300); p.Arc(300, 300, 80, 80, 0, 10, 70); p.LineTo(300, 300); },
                        MakePen(6, Join::Mitre)); },
     {kNaN, 0, 0, 0}},
    {"an ellipse turned by 30 degrees",
     "3 setlinewidth matrix currentmatrix 300 300 translate 30 rotate 120 50 scale 0 0 1 0 360 arc setmatrix closepath stroke",
     [] { return Stroke([](StrokePath& p) { p.Arc(300, 300, 120, 50, 30, 0, 360); p.Close(); }, MakePen(3, Join::Round)); },
     {kNaN, 0, 0, 0}},
    {"an elliptical arc turned by 120 degrees",
     "3 setlinewidth matrix currentmatrix 300 300 translate 120 rotate 120 50 scale 0 0 1 20 200 arc setmatrix stroke",
     [] { return Stroke([](StrokePath& p) { p.Arc(300, 300, 120, 50, 120, 20, 200); }, MakePen(3, Join::Round)); },
     {kNaN, 0, 0, 0}},
    {"a filled ellipse",
     "matrix currentmatrix 300 300 translate -45 rotate 100 30 scale 0 0 1 0 360 arc setmatrix fill",
     [] { StrokePath p; p.Arc(300, 300, 100, 30, -45, 0, 360); return p.FillBox(); },
     {kNaN, 0, 0, 0}},
    {"a text run", "/Courier findfont 40 scalefont setfont 200 300 moveto (MWW) show",
     [] { return psink::TextBox(200, 300, 40, 0, 3); },
     {200 - 0.92, 300 - 10, 200 + 40 * (1.2 + 0.715), 300 + 40 * 0.805}, false},
};

class InkBoxShapes : public ::testing::TestWithParam<Shape> {};

// Each side is compared on its own and labelled, so a failure reads as, for example, a round
// corner: top. The clip test passes a tolerance of 0 and so demands the exact numbers.
void ExpectBox(const Box& got, const Box& want, double tolerance, const std::string& what) {
    EXPECT_NEAR(got.minX, want.minX, tolerance) << what << ": left";
    EXPECT_NEAR(got.minY, want.minY, tolerance) << what << ": bottom";
    EXPECT_NEAR(got.maxX, want.maxX, tolerance) << what << ": right";
    EXPECT_NEAR(got.maxY, want.maxY, tolerance) << what << ": top";
}

TEST_P(InkBoxShapes, GeometryGivesTheBox) {
    const Shape& shape = GetParam();
    if (std::isnan(shape.expected.minX)) return; // checked against Ghostscript alone
    ExpectBox(shape.box(), shape.expected, 1e-9, shape.name);
}

// Ghostscript's bbox device measures at 4000 dpi: a few hundredths of a point.
TEST_P(InkBoxShapes, GhostscriptFindsTheSameBox) {
    REQUIRE_GHOSTSCRIPT();
    const Shape& shape = GetParam();
    TempPath source(".ps");
    {
        // The inner block closes the stream, which writes the file out before Ghostscript is
        // started on it.
        std::ofstream out(source.str());
        // The prologue sets round caps and a miter limit of 10, the settings the geometry assumes.
        // The showpage ends the page, so the bbox device reports its box.
        out << "%!PS\n1 setlinecap 10 setmiterlimit\n" << shape.postscript << "\nshowpage\n";
    }
    // timeout stops Ghostscript if it hangs past 120 seconds. -dBATCH and -dNOPAUSE let it exit
    // without waiting for input, and 2>&1 brings the box lines into the pipe whichever stream they
    // are written to.
    FILE* pipe = popen(("timeout 120 gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " +
                        source.str() + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string log;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) log.append(chunk, n);
    // pclose gives the command's exit status. A Ghostscript error, or status 124 from timeout,
    // fails the test and shows the log.
    ASSERT_EQ(pclose(pipe), 0) << log;
    // The test reads the high-resolution line, not the integer %%BoundingBox, because rounding to
    // whole points would exceed the 0.05 tolerance.
    const size_t at = log.find("%%HiResBoundingBox:");
    ASSERT_NE(at, std::string::npos) << log;
    Box found;
    // 19 is the length of %%HiResBoundingBox:, and the four numbers after it are the left, bottom,
    // right and top.
    std::istringstream(log.substr(at + 19)) >> found.minX >> found.minY >> found.maxX >> found.maxY;
    const Box box = shape.box();
    // An exact box must match within 0.05 on every side. An inexact one need only contain what
    // Ghostscript found, with 0.05 of slack on each side, since a dash may end before a corner and
    // leave less ink than the geometry allows.
    if (shape.exact) {
        ExpectBox(box, found, 0.05, shape.name);
    } else {
        EXPECT_LE(box.minX, found.minX + 0.05) << shape.name;
        EXPECT_LE(box.minY, found.minY + 0.05) << shape.name;
        EXPECT_GE(box.maxX, found.maxX - 0.05) << shape.name;
        EXPECT_GE(box.maxY, found.maxY - 0.05) << shape.name;
    }
}

// Google Test accepts only letters, digits and underscores in a test name, so every other
// character of the description becomes an underscore: a line's round caps gives
// a_line_s_round_caps. The cast keeps a negative char away from isalnum.
INSTANTIATE_TEST_SUITE_P(Shapes, InkBoxShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// At size 100, the unturned run reaches -2.3 to 191.5 across and -25 to 80.5 up from its start;
// these are the text-run case's numbers scaled from 40 to 100. A quarter turn takes (x, y) to (-y,
// x), so the turned run reaches -80.5 to 25 across and -2.3 to 191.5 up, added to the start (10,
// 20).
TEST(InkBox, TurnedTextTakesTheTurnedFontBox) {
    // A quarter turn: the run goes up from its start, its top to the left.
    ExpectBox(psink::TextBox(10, 20, 100, 90, 3), Box{10 - 80.5, 20 - 2.3, 10 + 25, 20 + 191.5},
              1e-9, "turned run");
    EXPECT_TRUE(psink::TextBox(10, 20, 100, 0, 0).Empty()) << "an empty run paints nothing";
    EXPECT_TRUE(psink::TextBox(10, 20, 0, 0, 5).Empty()) << "a run of size 0 paints nothing";
}

TEST(InkBox, ClipsCutWhatIsPaintedUntilTheyAreRestored) {
    InkBox ink;
    EXPECT_TRUE(ink.Empty());
    ink.PushClip(50, 50, 0, 0); // either way round
    // The second clip narrows the first: the clip in force is where the two meet, 25 to 50 across
    // and 0 to 40 up, and the added box is cut to exactly that.
    ink.PushClip(25, -100, 200, 40);
    ink.Add(Box{-10, -10, 100, 100});
    ExpectBox(ink.Ink(), Box{25, 0, 50, 40}, 0, "within both clips");
    ink.PopClip();
    // With the inner clip popped, only 0..50 by 0..50 applies. The new box is cut to 0..10 across
    // and 45..50 up, and its union with the earlier 25..50 by 0..40 is 0..50 by 0..50.
    ink.Add(Box{-10, 45, 10, 60});
    ExpectBox(ink.Ink(), Box{0, 0, 50, 50}, 0, "within the outer clip");
    ink.PushClip(500, 500, 600, 600); // beyond the outer clip: nothing shows
    ink.Add(Box{-1000, -1000, 1000, 1000});
    ExpectBox(ink.Ink(), Box{0, 0, 50, 50}, 0, "inside clips that do not meet");
    ink.PopClip();
    ink.PopClip();
    ink.PopClip(); // one more than was pushed: no clip, no fault
    ink.Add(Box{-7, 3, -6, 4});
    ExpectBox(ink.Ink(), Box{-7, 0, 50, 50}, 0, "no clip");
    ink.Reset();
    EXPECT_TRUE(ink.Empty());
}

struct PointsCase {
    Box ink;
    double scale;
    psink::StatedBox expected;
};

TEST(InkBox, PointsAreRoundedOutward) {
    const PointsCase cases[] = {
        {{195, 195, 305, 205}, 1.0, {195, 195, 305, 205, 195, 195, 305, 205}},
        // 0.25 mm a pixel.
        {{-5, -5, 105, 5}, 0.7086614173228346,
         {-4, -4, 75, 4, -3.544, -3.544, 74.410, 3.544}},
        // A negative scale turns the drawing half a turn.
        {{10, 20, 30, 40}, -2.0, {-60, -80, -20, -40, -60, -80, -20, -40}},
        // Beyond the int range: held at its ends.
        {{-1e300, 0, 1e300, 1}, 1.0, {-2147483647 - 1, 0, 2147483647, 1, -2147483648.0, 0,
                                      2147483647.0, 1}},
    };
    for (const PointsCase& c : cases) {
        // Each corner is scaled and rounded outward, the integer ones to whole points and the
        // high-resolution ones to thousandths. In the second case, -5 × 0.70866 = -3.5433 gives -4
        // and -3.544, and 105 × 0.70866 = 74.409 gives 75 and 74.410. A negative scale swaps the
        // ends: 10 and 30 become -20 and -60, which are stated as -60 to -20.
        const psink::StatedBox b = psink::ToPoints(c.ink, c.scale);
        EXPECT_EQ(b.llx, c.expected.llx);
        EXPECT_EQ(b.lly, c.expected.lly);
        EXPECT_EQ(b.urx, c.expected.urx);
        EXPECT_EQ(b.ury, c.expected.ury);
        EXPECT_NEAR(b.hiLlx, c.expected.hiLlx, 1e-9);
        EXPECT_NEAR(b.hiLly, c.expected.hiLly, 1e-9);
        EXPECT_NEAR(b.hiUrx, c.expected.hiUrx, 1e-9);
        EXPECT_NEAR(b.hiUry, c.expected.hiUry, 1e-9);
    }
    // A box with no ink is stated around the given point, one whole point wide and high: -3.5 lies
    // between -4 and -3, and 7.2 lies between 7 and 8.
    const psink::StatedBox empty = psink::EmptyBoxAt(-3.5, 7.2);
    EXPECT_EQ(empty.llx, -4);
    EXPECT_EQ(empty.lly, 7);
    EXPECT_EQ(empty.urx, -3);
    EXPECT_EQ(empty.ury, 8);
}
} // namespace
