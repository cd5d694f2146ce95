// Text runs: colour, font selection, the move, the rotation and the show
// line with its string escapes; and how a run renders.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "support/Access.h"
#include "support/Ghostscript.h"
#include "support/PageRender.h"
#include "support/Harness.h"

namespace {
// When set, the next nothrow array allocation fails (the text copy is one).
bool failNextArrayAllocation = false;
} // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (failNextArrayAllocation) {
        failNextArrayAllocation = false;
        return nullptr;
    }
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {
using Access = PostscriptDeviceTestAccess;
using Chars = std::vector<unsigned short>;

Chars Ascii(const std::string& s) {
    Chars chars(s.begin(), s.end());
    chars.push_back(0);
    return chars;
}

// Shows one run and returns what it wrote.
std::string Show(Harness& h, const Chars& chars, int x = 100, int y = 200, int height = 12,
                 double angle = 0.0) {
    IntPtT position{x, y};
    DevTxtT run{0, height, angle, 0, chars.data()};
    h.device->Text(&position, &run);
    return h.Take();
}

// ---- rotation ----

struct AngleCase {
    const char* name;
    double angle;
    const char* expected;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

const AngleCase kAngleCases[] = {
    {"zero", 0.0, "12 /Courier SCF\n100 200 M\n(abc) TX\nnewpath\n"},
    {"quarter turn", 1.570796327,
     "12 /Courier SCF\n100 200 M\n90 R\n(abc) TX\nnewpath\n-90 R\n"},
    {"quarter turn back", -1.570796327,
     "12 /Courier SCF\n100 200 M\n-90 R\n(abc) TX\nnewpath\n90 R\n"},
    // The exact pi/2 is a hair under 90 degrees by the device's pi.
    {"exact half pi", 1.5707963267948966,
     "12 /Courier SCF\n100 200 M\n89 R\n(abc) TX\nnewpath\n-89 R\n"},
    {"under one degree", 0.0174, "12 /Courier SCF\n100 200 M\n(abc) TX\nnewpath\n"},
    {"two turns", 12.566370616, "12 /Courier SCF\n100 200 M\n720 R\n(abc) TX\nnewpath\n-720 R\n"},
    {"largest in range", 37480000.0,
     "12 /Courier SCF\n100 200 M\n2147445815 R\n(abc) TX\nnewpath\n-2147445815 R\n"},
    // Beyond the int range the degrees are reduced modulo 360.
    {"huge", 1e10, "12 /Courier SCF\n100 200 M\n256 R\n(abc) TX\nnewpath\n-256 R\n"},
    {"huge negative", -1e10, "12 /Courier SCF\n100 200 M\n-256 R\n(abc) TX\nnewpath\n256 R\n"},
    {"whole turns only", 1e300, "12 /Courier SCF\n100 200 M\n(abc) TX\nnewpath\n"},
    // Angles without a whole number of degrees turn nothing.
    {"degrees overflow", 1e307, "12 /Courier SCF\n100 200 M\n(abc) TX\nnewpath\n"},
    {"NaN", kNaN, "12 /Courier SCF\n100 200 M\n(abc) TX\nnewpath\n"},
    {"infinite", kInf, "12 /Courier SCF\n100 200 M\n(abc) TX\nnewpath\n"},
    {"negative infinite", -kInf, "12 /Courier SCF\n100 200 M\n(abc) TX\nnewpath\n"},
};

TEST(TextRun, RotatesByWholeDegreesAndBack) {
    for (const AngleCase& c : kAngleCases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.Open();
        EXPECT_EQ(Show(h, Ascii("abc"), 100, 200, 12, c.angle), c.expected);
    }
}

// ---- the string literal ----

struct EscapeCase {
    const char* name;
    Chars chars; // ending 0 included
    std::string literal;
};

TEST(TextRun, EscapesDelimitersAndLineBreaks) {
    const EscapeCase cases[] = {
        {"delimiters and backslash", Ascii("a(b)c\\d"), "(a\\(b\\)c\\\\d)"},
        {"carriage return and line feed", {'a', '\r', 'b', '\n', 'c', 0}, "(a\\015b\\012c)"},
        {"empty run", {0}, "()"},
        // Characters no font byte shows are a question mark, in the standard font.
        {"beyond Latin-1", {0x0141, 0x2029, 0x1128, 0}, "(?\?\?)"},
        {"low byte 0", {'a', 0x0100, 'b', 0}, "(a?b)"},
        {"C1 controls", {0x0080, 0x009F, 0}, "(?\?)"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.Open();
        EXPECT_EQ(Show(h, c.chars, 10, 20),
                  "12 /Courier SCF\n10 20 M\n" + c.literal + " TX\nnewpath\n");
    }
}

TEST(TextRun, LatinCharactersSelectTheReencodedFont) {
    const EscapeCase cases[] = {
        {"Latin-1", {0x00E9, 0x00FF, 0x00A0, 0}, "(\\351\\377\\240)"},
        {"Windows-1252 at 0x80 to 0x9F", {0x20AC, 'x', 0x2014, 0x0178, 0}, "(\\200x\\227\\237)"},
        {"mixed with a question mark", {'(', 0x00B0, 0x0416, 0}, "(\\(\\260?)"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.Open();
        const std::string written = Show(h, c.chars, 10, 20);
        const std::string tail = "/CourierLatin exch definefont pop\n12 /CourierLatin SCF\n10 20 M\n" +
                                 c.literal + " TX\nnewpath\n";
        ASSERT_GE(written.size(), tail.size());
        EXPECT_EQ(written.substr(written.size() - tail.size()), tail);
        EXPECT_EQ(written.find("%Courier with Latin-1"), 0u) << written;
    }
}

TEST(TextRun, ReencodedFontIsDefinedOncePerDocumentAndSelectedOnlyForItsRuns) {
    Harness h;
    h.Open();
    const Chars latin = {'c', 'a', 'f', 0x00E9, 0};
    Show(h, latin);
    IntRectT clip = {{{0, 0}, {0, 500}, {500, 500}, {500, 0}}};
    h.device->SetClipRect(&clip);
    h.Take();
    EXPECT_EQ(Show(h, Ascii("plain")), "12 /Courier SCF\n100 200 M\n(plain) TX\nnewpath\n");
    EXPECT_EQ(Show(h, latin), "12 /CourierLatin SCF\n100 200 M\n(caf\\351) TX\nnewpath\n");
    h.device->SetClipRect(nullptr);
    h.Take();
    // Back to what was in force before the clip: the re-encoded font.
    EXPECT_EQ(Show(h, latin), "100 200 M\n(caf\\351) TX\nnewpath\n");
    ASSERT_EQ(h.Close(), 1);
    const std::string document = h.Document();
    EXPECT_EQ(document.find("definefont"), document.rfind("definefont"));
}

TEST(TextRun, WritesALongRunWholeOnOneLine) {
    std::string plain;
    for (int i = 0; i < 2000; ++i) plain += static_cast<char>('a' + i % 26);
    Chars accents(2000, 0x00E9); // each grows to four bytes
    accents.push_back(0);

    Harness h;
    h.Open();
    EXPECT_EQ(Show(h, Ascii(plain), 1, 2), "12 /Courier SCF\n1 2 M\n(" + plain + ") TX\nnewpath\n");

    std::string escaped;
    for (int i = 0; i < 2000; ++i) escaped += "\\351";
    const std::string written = Show(h, accents, 1, 2);
    const std::string tail = "1 2 M\n(" + escaped + ") TX\nnewpath\n";
    ASSERT_GE(written.size(), tail.size());
    EXPECT_EQ(written.substr(written.size() - tail.size()), tail);
}

// ---- colour and font ----

TEST(TextRun, SelectsColourAndFontOnlyWhenTheyChange) {
    Harness h;
    h.Open();
    h.ps->textColor = ColorValue(255, 128, 80);
    EXPECT_EQ(Show(h, Ascii("one"), 5, 6, 12),
              "1.000000 0.501961 0.313726 setrgbcolor\n12 /Courier SCF\n5 6 M\n(one) TX\nnewpath\n");
    EXPECT_EQ(Show(h, Ascii("two"), 5, 26, 12), "5 26 M\n(two) TX\nnewpath\n");
    EXPECT_EQ(Show(h, Ascii("three"), 5, 46, 20), "20 /Courier SCF\n5 46 M\n(three) TX\nnewpath\n");
}

TEST(TextRun, PrintsAnyNonZeroHeightAsItIs) {
    const struct {
        int height;
        const char* line;
    } cases[] = {
        {-12, "-12 /Courier SCF\n"},
        {2147483647, "2147483647 /Courier SCF\n"},
        {-2147483647 - 1, "-2147483648 /Courier SCF\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Harness h;
        h.Open();
        EXPECT_EQ(Show(h, Ascii("x"), -3, -4, c.height),
                  std::string(c.line) + "-3 -4 M\n(x) TX\nnewpath\n");
    }
}

TEST(UpdateFont, WritesOneLineForAChangeOfNameOrSize) {
    Harness h;
    h.Open();
    Access::UpdateFont(*h.ps, "Courier", 10);
    EXPECT_EQ(h.Take(), "10 /Courier SCF\n");
    Access::UpdateFont(*h.ps, "Courier", 10);
    EXPECT_EQ(h.Take(), "");
    Access::UpdateFont(*h.ps, "Helvetica", 10);
    EXPECT_EQ(h.Take(), "10 /Helvetica SCF\n");
    Access::UpdateFont(*h.ps, "Helvetica", 11);
    EXPECT_EQ(h.Take(), "11 /Helvetica SCF\n");
    Access::UpdateFont(*h.ps, "helvetica", 11); // case matters
    EXPECT_EQ(h.Take(), "11 /helvetica SCF\n");
    EXPECT_STREQ(h.ps->written.currentFont, "helvetica");
    EXPECT_EQ(h.ps->written.currentFontHeight, 11);
}

TEST(UpdateFont, StartsAfreshOnANewPage) {
    Harness h;
    h.Open();
    Show(h, Ascii("x"));
    h.device->StartView(0); // a new document body: font record emptied
    h.Take();
    EXPECT_EQ(Show(h, Ascii("x")), "12 /Courier SCF\n100 200 M\n(x) TX\nnewpath\n");
}

// ---- runs that write nothing ----

TEST(TextRun, WritesNothingWithoutSomethingToShow) {
    Harness h;
    h.Open();
    const Chars chars = Ascii("abc");
    IntPtT position{1, 2};
    DevTxtT run{0, 12, 0.0, 0, chars.data()};
    DevTxtT noText{0, 12, 0.0, 0, nullptr};
    DevTxtT zeroHeight{0, 0, 0.0, 0, chars.data()}; // show fails on a zero-size font
    h.device->Text(nullptr, &run);
    h.device->Text(&position, nullptr);
    h.device->Text(&position, &noText);
    h.device->Text(&position, &zeroHeight);
    EXPECT_EQ(h.Take(), "");

    // Nor does a run whose copy cannot be made: no colour, font or move.
    h.ps->textColor = ColorValue(255, 0, 0);
    failNextArrayAllocation = true;
    h.device->Text(&position, &run);
    failNextArrayAllocation = false;
    EXPECT_EQ(h.Take(), "");
    EXPECT_EQ(h.ps->written.currentFontHeight, 0);
}

// ---- rendering ----

using TextRender = RenderedPage;

TEST_F(TextRender, DrawsAtThePositionAlongTheAngle) {
    REQUIRE_GHOSTSCRIPT();
    const Rgb8 black{0, 0, 0};

    // "HHHH" at 40 points: Courier advances 24 points a character.
    Show(h, Ascii("HHHH"), 100, 100, 40, 0.0);
    Show(h, Ascii("HHHH"), 400, 100, 40, 1.570796327);
    // A run with every escape is a valid string literal.
    Show(h, {'(', ')', '\\', 0x0100, '\r', '\n', 0x00E9, 0}, 100, 300, 12, 0.0);
    // A circle after a run is not joined to the point where the run ended.
    Show(h, Ascii("HH"), 100, 500, 20, 0.0);
    h.ps->edgeWidth = 3;
    IntPtT center{400, 500};
    h.device->Circle(&center, 20);
    Render();
    // Horizontal run: ink to the right of its start, none above or before it.
    EXPECT_TRUE(picture.AnyInBox(100, 100, 196, 130, black));
    EXPECT_FALSE(picture.AnyInBox(100, 140, 200, 180, black));
    EXPECT_FALSE(picture.AnyInBox(40, 100, 95, 130, black));
    // Quarter-turned run: ink above its start, on the left of the baseline,
    // and none further along x.
    EXPECT_TRUE(picture.AnyInBox(370, 100, 400, 196, black));
    EXPECT_TRUE(picture.AnyInBox(370, 160, 400, 196, black));
    EXPECT_FALSE(picture.AnyInBox(405, 95, 500, 135, black));
    EXPECT_TRUE(picture.AnyInBox(415, 495, 425, 505, black));
    EXPECT_FALSE(picture.AnyInBox(200, 495, 350, 505, black));
}
} // namespace
