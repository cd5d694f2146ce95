// A figure's own texts: the box lines at their fixed width, and a figure
// made of the figure header and prolog pieces that every consumer takes,
// embedded in a page that redefines the operators the figure draws with.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "postscript/FigureProlog.h"
#include "support/Consumers.h"
#include "support/Harness.h"

namespace {
struct BoxLinesCase {
    psink::StatedBox box;
    const char* boxLine;
    const char* hiResLine;
};

std::string Padded(const char* text, size_t length) {
    std::string line = text;
    line.resize(length - 1, ' ');
    return line + "\n";
}

TEST(FigureTexts, BoxLinesKeepOneWidthWhateverTheNumbers) {
    const BoxLinesCase cases[] = {
        {{0, 0, 1, 1, 0, 0, 1, 1}, "%%BoundingBox: 0 0 1 1", "%%HiResBoundingBox: 0.000 0.000 1.000 1.000"},
        {{-4, -4, 75, 4, -3.544, -3.544, 74.41, 3.544}, "%%BoundingBox: -4 -4 75 4",
         "%%HiResBoundingBox: -3.544 -3.544 74.410 3.544"},
        {{-1, 0, 0, 1, -0.0004, 0.0, 0.0004, 0.5}, "%%BoundingBox: -1 0 0 1",
         "%%HiResBoundingBox: 0.000 0.000 0.000 0.500"},
        {{-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647, -2147483648.0, -2147483648.0,
          2147483647.0, 2147483647.0},
         "%%BoundingBox: -2147483648 -2147483648 2147483647 2147483647",
         "%%HiResBoundingBox: -2147483648.000 -2147483648.000 2147483647.000 2147483647.000"},
    };
    for (const BoxLinesCase& c : cases) {
        char out[psfigure::kBoxLinesLength + 1];
        ASSERT_EQ(psfigure::FormatBoxLines(c.box, out), psfigure::kBoxLinesLength);
        EXPECT_EQ(std::string(out), Padded(c.boxLine, psfigure::kBoxLineLength) +
                                        Padded(c.hiResLine, psfigure::kHiResBoxLineLength));
    }
}

// A figure of the device's kind, written by hand from the figure pieces: a
// frame (mitred, 4 units wide) round (10, 10)-(110, 60) whose outer edge is
// the box, a clip, a text run and a filled path, drawn with the bound
// procedures and with the operators the page body names itself.
std::string HandFigure(const psink::StatedBox& box, const std::string& body) {
    char lines[psfigure::kBoxLinesLength + 1];
    psfigure::FormatBoxLines(box, lines);
    std::string figure = psfigure::kVersionLine;
    figure += lines;
    figure += psfigure::LanguageLevelLine(2);
    figure += "%%Creator: test\n%%EndComments\n\n%%BeginProlog\n";
    figure += psfigure::kPrivateDictionary;
    for (const char* line : {"/M { moveto } def\n", "/L { lineto } def\n", "/S { stroke } def\n"})
        figure += psfigure::FigureLine(line);
    figure += "/TX {show} bind def\n%%EndProlog\n\n%%BeginSetup\ngsave\n1.000 1.000 scale\n"
              "0.300 setlinewidth\n1 setlinecap\n1 setlinejoin\n";
    figure += psfigure::kMiterLimitLine;
    figure += "0 setgray\n%%EndSetup\n\n%%Page: 1 1\n";
    figure += body;
    figure += "\nshowpage\ngrestore\n";
    figure += psfigure::kPrivateDictionaryEnd;
    figure += "%%EndPage: 1 1\n%%Trailer\n%%EOF\n";
    return figure;
}

const char* const kFrameScene =
    "4 setlinewidth 0 setlinejoin 1 0 0 setrgbcolor\n"
    "10 10 M 110 10 L 110 60 L 10 60 L closepath S\n"
    "gsave\n/ClippingPath\n  { newpath\n    20 20 moveto\n    20 50 lineto\n"
    "    60 50 lineto\n    60 20 lineto\n    closepath\n  } def\nClippingPath clip\nnewpath\n"
    "0 0 1 setrgbcolor 0 0 M 100 0 L 100 100 L closepath fill\n"
    "%Restore previous clip rectangle\ngrestore\n"
    "0 0.5 0 setrgbcolor 12 /Courier findfont exch scalefont setfont 65 30 M (Fig) TX newpath\n";

TEST(FigureTexts, HandWrittenFigurePassesEveryConsumer) {
    REQUIRE_CONSUMERS();
    TempPath path;
    {
        std::ofstream out(path.str(), std::ios::binary);
        out << HandFigure({8, 8, 112, 62, 8, 8, 112, 62}, kFrameScene);
    }
    EXPECT_TRUE(GhostscriptTakesIt(path.str()));
    EXPECT_TRUE(CroppedPdfHasBoxSize(path.str()));
    EXPECT_TRUE(InkWithinBox(path.str(), kAllSides));
    EXPECT_TRUE(EpstoolPasses(path.str()));
    EXPECT_TRUE(PillowOpensAtBoxSize(path.str()));
    EXPECT_TRUE(HostPageKeepsItsDrawing(path.str()));
}

TEST(FigureTexts, BoxCheckFindsABoxTooLargeOrTooSmall) {
    REQUIRE_CONSUMERS();
    const psink::StatedBox wrong[] = {{5, 5, 115, 65, 5, 5, 115, 65}, {9, 9, 111, 61, 9, 9, 111, 61}};
    for (const psink::StatedBox& box : wrong) {
        TempPath path;
        {
            std::ofstream out(path.str(), std::ios::binary);
            out << HandFigure(box, kFrameScene);
        }
        EXPECT_FALSE(InkWithinBox(path.str(), kAllSides)) << box.llx;
    }
}

TEST(FigureTexts, RedefinedOperatorsWouldChangeAFigureWithoutItsDictionary) {
    // The check itself: the same figure with its procedures defined plainly
    // is changed by a page that redefines moveto and stroke.
    REQUIRE_CONSUMERS();
    TempPath path;
    std::string figure = HandFigure({8, 8, 112, 62, 8, 8, 112, 62}, kFrameScene);
    const size_t from = figure.find("%Definitions go");
    const size_t to = figure.find("/TX");
    figure.replace(from, to - from, "/M {moveto} def /L {lineto} def /S {stroke} def\n");
    {
        std::ofstream out(path.str(), std::ios::binary);
        out << figure;
    }
    EXPECT_FALSE(HostPageKeepsItsDrawing(path.str()));
}

TEST(FigureTexts, EmptyFigureTakesAOnePointBox) {
    // A box of no area (0 0 0 0) makes Ghostscript's -dEPSCrop and Pillow
    // fail; one point square is taken by all. epstool's test finds no ink
    // on any empty page and fails it whatever the box, so it is not asked.
    REQUIRE_CONSUMERS();
    TempPath path;
    {
        std::ofstream out(path.str(), std::ios::binary);
        out << HandFigure(psink::EmptyBoxAt(0, 0), "");
    }
    EXPECT_TRUE(GhostscriptTakesIt(path.str()));
    EXPECT_TRUE(CroppedPdfHasBoxSize(path.str()));
    EXPECT_TRUE(PillowOpensAtBoxSize(path.str()));
    EXPECT_TRUE(HostPageKeepsItsDrawing(path.str()));
}
} // namespace
