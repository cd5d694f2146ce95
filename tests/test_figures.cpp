// Figure documents: the header, prolog and trailer that make an EPSF-3.0
// figure, the box of its ink filled in at close, and scenes handed to the
// programs people embed figures with.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "support/Consumers.h"
#include "support/Ghostscript.h"
#include "support/EveryPrimitive.h"
#include "support/Harness.h"

namespace {
IntRectT Rect(int x, int y, int width, int height) {
    return IntRectT{{{x, y}, {x, y + height - 1}, {x + width - 1, y + height - 1}, {x + width - 1, y}}};
}

void StartFigure(Harness& h) {
    h.profile.documentKind = DeviceDocumentFigure;
    h.Open();
}

// The line of the document that starts with prefix, without its line end;
// empty when there is none.
std::string LineStarting(const std::string& document, const std::string& prefix) {
    const size_t at = document.compare(0, prefix.size(), prefix) == 0
                          ? 0
                          : document.find("\n" + prefix);
    if (at == std::string::npos) return "";
    const size_t from = at == 0 ? 0 : at + 1;
    return document.substr(from, document.find('\n', from) - from);
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TEST(Figure, HeaderPrologAndTrailerMakeAnEmbeddableDocument) {
    Harness h;
    StartFigure(h);
    IntPtT line[] = {{10, 10}, {110, 10}};
    h.device->Polyline(line, 2);
    ASSERT_EQ(h.Close(), 1);
    const std::string d = h.Document();

    EXPECT_EQ(d.compare(0, 24, "%!PS-Adobe-3.0 EPSF-3.0\n"), 0) << d.substr(0, 80);
    // The box lines keep the width they were reserved at.
    EXPECT_EQ(LineStarting(d, "%%BoundingBox:").size(), 62u);
    EXPECT_EQ(LineStarting(d, "%%HiResBoundingBox:").size(), 83u);
    // 0.3 pixel wide, round caps: 9.85 to 110.15 by 9.85 to 10.15 pixels,
    // at the scale the setup states, 0.709.
    EXPECT_EQ(Trimmed(LineStarting(d, "%%BoundingBox:")), "%%BoundingBox: 6 6 79 8");
    EXPECT_EQ(Trimmed(LineStarting(d, "%%HiResBoundingBox:")),
              "%%HiResBoundingBox: 6.983 6.983 78.097 7.197");
    EXPECT_EQ(LineStarting(d, "%%LanguageLevel:"), "%%LanguageLevel: 2");
    EXPECT_EQ(d.find("setpagedevice"), std::string::npos);
    EXPECT_EQ(d.find("(atend)"), std::string::npos);
    // The prolog's own dictionary, with the operators bound; the setup
    // fixes the miter limit; the dictionary ends before the trailer, which
    // states no second box.
    EXPECT_NE(d.find("\n64 dict begin\n"), std::string::npos);
    EXPECT_NE(d.find("\n/M /moveto load def\n/L /lineto load def\n/R /rotate load def\n"),
              std::string::npos);
    EXPECT_NE(d.find("\n/S /stroke load def\n"), std::string::npos);
    EXPECT_NE(d.find("1 setlinejoin\n10 setmiterlimit\n0 setgray\n"), std::string::npos);
    const std::string end = "\nshowpage\n%Restore original scale and line width\ngrestore\nend\n"
                            "%%EndPage: 1 1\n%%Trailer\n%%EOF\n";
    ASSERT_GE(d.size(), end.size());
    EXPECT_EQ(d.substr(d.size() - end.size()), end);
}

TEST(Figure, OnlyKindOneIsAFigure) {
    for (int kind : {0, 2, -1}) {
        Harness h;
        h.profile.documentKind = kind;
        h.Open();
        ASSERT_EQ(h.Close(), 1);
        EXPECT_EQ(h.Document().compare(0, 24, "%!PS-Adobe-2.0 EPSF-2.0\n"), 0) << kind;
    }
}

TEST(Figure, ThroughAPipeTheHeaderStatesTheWindow) {
    TempPath out;
    Harness h;
    h.OutputTo("|cat > '" + out.str() + "'", 2);
    StartFigure(h);
    IntPtT line[] = {{10, 10}, {110, 10}};
    h.device->Polyline(line, 2);
    ASSERT_EQ(h.Close(), 1);
    const std::string d = ReadFile(out.str());
    // 800 x 600 pixels at 0.25 mm: the trailer's box of a page.
    EXPECT_EQ(Trimmed(LineStarting(d, "%%BoundingBox:")), "%%BoundingBox: 0 0 567 425");
    EXPECT_EQ(Trimmed(LineStarting(d, "%%HiResBoundingBox:")),
              "%%HiResBoundingBox: 0.000 0.000 567.000 425.000");
}

TEST(Figure, LanguageLevelComesFromTheDevice) {
    Harness h;
    StartFigure(h);
    h.ps->languageLevel = 3; // as a writer that needs level 3 raises it
    ASSERT_EQ(h.Close(), 1);
    EXPECT_EQ(LineStarting(h.Document(), "%%LanguageLevel:"), "%%LanguageLevel: 3");
}

TEST(Figure, SecondStartViewKeepsTheFirstHeaderAndAllTheInk) {
    REQUIRE_CONSUMERS();
    TempPath out;
    Harness h;
    h.OutputTo(out.str());
    StartFigure(h);
    IntPtT first[] = {{10, 10}, {110, 10}};
    h.device->Polyline(first, 2);
    IntRectT clip = Rect(0, 0, 50, 50);
    h.device->SetClipRect(&clip); // left open: the second page closes it
    h.device->StartView(0);
    IntPtT second[] = {{500, 400}, {600, 400}};
    h.device->Polyline(second, 2);
    ASSERT_EQ(h.Close(), 1);
    const std::string d = ReadFile(out.str());
    EXPECT_EQ(Trimmed(LineStarting(d, "%%BoundingBox:")), "%%BoundingBox: 6 6 426 284");
    EXPECT_TRUE(GhostscriptTakesIt(out.str()));
    EXPECT_TRUE(InkWithinBox(out.str(), kAllSides));
}

// ---- scenes through the consumers ----

struct Scene {
    const char* name;
    std::function<void(Harness&)> draw;
    unsigned tightSides; // where lines or images are the outermost ink
};

void Attributes(Harness& h, const ColorValue& colour, int width, DrwLJT join) {
    h.gc.GetLineContext()->SetColor(const_cast<ColorValue*>(&colour));
    h.gc.GetLineContext()->SetWidth(width);
    h.gc.GetLineContext()->SetJoin(join);
    h.gc.GetEdgeContext()->SetColor(const_cast<ColorValue*>(&colour));
    h.gc.GetEdgeContext()->SetWidth(width);
    h.gc.GetEdgeContext()->SetJoin(join);
    h.Apply();
}

const Scene kScenes[] = {
    {"frame_on_the_window_edge",
     [](Harness& h) {
         // A 10-pixel frame whose middle is the window's edge: half of it
         // lies outside the window.
         Attributes(h, ColorValue(0, 0, 160), 10, DrwLJT_Mitre);
         IntPtT frame[] = {{0, 0}, {799, 0}, {799, 599}, {0, 599}};
         h.device->FilledPolygon(frame, 4);
     },
     kAllSides},
    {"small_drawing_far_from_the_origin",
     [](Harness& h) {
         Attributes(h, ColorValue(200, 0, 0), 4, DrwLJT_Round);
         IntPtT centre{9000, 7000};
         h.device->Circle(&centre, 30);
         IntPtT line[] = {{8950, 6950}, {9050, 7020}};
         h.device->Polyline(line, 2);
     },
     kAllSides},
    {"clips",
     [](Harness& h) {
         Attributes(h, ColorValue(0, 120, 0), 6, DrwLJT_Bevel);
         IntRectT clip = Rect(100, 100, 300, 150);
         h.device->SetClipRect(&clip);
         IntPtT big[] = {{0, 0}, {700, 50}, {500, 500}};
         h.device->FillPolygon(big, 3);
         h.device->SetClipRect(nullptr);
         IntPtT arm[] = {{400, 300}, {450, 400}, {500, 300}};
         h.device->Polyline(arm, 3);
     },
     kAllSides},
    {"image",
     [](Harness& h) {
         CImg32 image(40, 30);
         unsigned char* p = image.peekData();
         for (int i = 0; i < 40 * 30; ++i, p += 4) {
             p[0] = static_cast<unsigned char>(i % 256);
             p[1] = 40;
             p[2] = 200;
         }
         h.device->DisplayImage(&image, Rect(300, 200, 160, 120));
         Attributes(h, ColorValue(0, 0, 0), 2, DrwLJT_Round);
         IntPtT line[] = {{310, 250}, {400, 250}};
         h.device->Polyline(line, 2);
     },
     kAllSides},
    {"text",
     [](Harness& h) {
         const ColorValue black(0, 0, 0);
         h.gc.GetCharContext()->SetColor(const_cast<ColorValue*>(&black));
         h.Apply();
         const unsigned short run[] = {'Z', 0xFC, 'r', 'i', 'c', 'h', ' ', 'c', 'a', 'f', 0xE9,
                                       ' ', 0xBD, ' ', 0xB0, 0};
         IntPtT at{100, 300};
         DevTxtT text{0, 30, 0.0, 0, run};
         h.device->Text(&at, &text);
         const unsigned short turned[] = {'u', 'p', 0};
         IntPtT at2{50, 100};
         DevTxtT text2{0, 20, 1.570796327, 0, turned};
         h.device->Text(&at2, &text2);
     },
     0},
};

class FigureScenes : public ::testing::TestWithParam<Scene> {};

TEST_P(FigureScenes, EveryConsumerTakesTheFigure) {
    REQUIRE_CONSUMERS();
    const Scene& scene = GetParam();
    Harness h;
    StartFigure(h);
    scene.draw(h);
    ASSERT_EQ(h.Close(), 1);
    TempPath path;
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        const std::string d = h.Document();
        std::fwrite(d.data(), 1, d.size(), f);
        std::fclose(f);
    }
    EXPECT_TRUE(EveryConsumerTakesIt(path.str()));
    EXPECT_TRUE(InkWithinBox(path.str(), scene.tightSides));
}

INSTANTIATE_TEST_SUITE_P(Scenes, FigureScenes, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                             return std::string(info.param.name);
                         });

// Each primitive alone in a figure, drawn with wide mitred lines and edges
// and a solid fill: Ghostscript finds all its ink inside the stated box, and
// the box no more than a point larger where lines, fills or colour images
// are outermost. A glyph lies inside the font's box, a bitmap's tiles are
// whole bytes wide, and an erase paints white, which the measuring device
// does not see: those are not held to the point.
TEST(FigureConsumers, EveryPrimitiveStaysInsideTheStatedBox) {
    REQUIRE_CONSUMERS();
    for (const PrimitiveCall& call : EveryPrimitive()) {
        SCOPED_TRACE(call.name);
        const std::string name = call.name;
        Harness h;
        StartFigure(h);
        Attributes(h, ColorValue(0, 0, 200), 12, DrwLJT_Mitre);
        h.gc.GetFillContext()->SetStyle(static_cast<DrwFST>(1));
        h.Apply();
        call.draw(*h.device);
        ASSERT_EQ(h.Close(), 1);
        TempPath path;
        {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            const std::string d = h.Document();
            std::fwrite(d.data(), 1, d.size(), f);
            std::fclose(f);
        }
        const bool loose = name == "Text" || name == "DisplayImage bitmap" || name == "EraseArea" ||
                           name == "SetClipRect";
        EXPECT_TRUE(InkWithinBox(path.str(), loose ? 0u : static_cast<unsigned>(kAllSides)));
    }
}

// The figure's prolog and setup change nothing of what the page body draws:
// every primitive rendered from a figure and from a page is the same, point
// for point.
TEST(FigureConsumers, AFigurePaintsWhatThePagePaints) {
    REQUIRE_GHOSTSCRIPT();
    Picture pictures[2];
    for (int kind : {DeviceDocumentPage, DeviceDocumentFigure}) {
        Harness h;
        h.profile.documentKind = kind;
        h.Open();
        Attributes(h, ColorValue(0, 0, 200), 6, DrwLJT_Mitre);
        h.gc.GetFillContext()->SetStyle(static_cast<DrwFST>(3));
        h.gc.GetHatchContext()->SetStyle(static_cast<DrwHST>(5));
        h.Apply();
        for (const PrimitiveCall& call : EveryPrimitive()) call.draw(*h.device);
        ASSERT_EQ(h.Close(), 1);
        ASSERT_TRUE(RenderDocument(h.Document(), 36, &pictures[kind]));
    }
    int differ = 0, inked = 0;
    for (double y = 1; y < 425; y += 2) {
        for (double x = 1; x < 567; x += 2) {
            if (!(pictures[0].AtPoint(x, y) == pictures[1].AtPoint(x, y))) ++differ;
            if (!(pictures[0].AtPoint(x, y) == Rgb8{255, 255, 255})) ++inked;
        }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inked, 10000) << "the page is drawn on";
}

TEST(FigureConsumers, ConvertedTextReadsAsWritten) {
    REQUIRE_CONSUMERS();
    if (!PdftotextAvailable()) {
        if (std::getenv("PSDEVICE_REQUIRE_GS")) FAIL() << "pdftotext is required";
        GTEST_SKIP() << "pdftotext not installed";
    }
    Harness h;
    StartFigure(h);
    kScenes[4].draw(h);
    ASSERT_EQ(h.Close(), 1);
    TempPath pdf(".pdf");
    TempPath path;
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        const std::string d = h.Document();
        std::fwrite(d.data(), 1, d.size(), f);
        std::fclose(f);
    }
    ASSERT_TRUE(CroppedPdfHasBoxSize(path.str(), pdf.str()));
    EXPECT_NE(PdfText(pdf.str()).find("Z\xC3\xBCrich caf\xC3\xA9 \xC2\xBD \xC2\xB0"),
              std::string::npos)
        << PdfText(pdf.str());
}

TEST(FigureConsumers, EmptyFigureHasAOnePointBoxAtTheWindowsCorner) {
    REQUIRE_CONSUMERS();
    Harness h;
    StartFigure(h);
    ASSERT_EQ(h.Close(), 1);
    TempPath path;
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        const std::string d = h.Document();
        std::fwrite(d.data(), 1, d.size(), f);
        std::fclose(f);
    }
    EXPECT_EQ(Trimmed(LineStarting(h.Document(), "%%BoundingBox:")), "%%BoundingBox: 0 0 1 1");
    // epstool fails every page without ink, whatever its box: not asked.
    EXPECT_TRUE(GhostscriptTakesIt(path.str()));
    EXPECT_TRUE(CroppedPdfHasBoxSize(path.str()));
    EXPECT_TRUE(PillowOpensAtBoxSize(path.str()));
    EXPECT_TRUE(HostPageKeepsItsDrawing(path.str()));
}
} // namespace
