// Clip rectangles and erasing: their exact lines, the record of attributes in
// force that follows the document across gsave and grestore, the colour an
// erase leaves behind, and what a renderer makes of both.
#include <gtest/gtest.h>

#include <string>

#include "support/Access.h"
#include "support/Harness.h"
#include "support/PageRender.h"

namespace {

using Access = PostscriptDeviceTestAccess;

ColorValue kBlack(0, 0, 0);
ColorValue kRed(255, 0, 0);
ColorValue kBlue(0, 0, 255);

const char* const kRedLine = "1.000000 0.000000 0.000000 setrgbcolor\n";
const char* const kRestore = "%Restore previous clip rectangle\ngrestore\n";

IntRectT Rect(int xa, int ya, int xb, int yb) {
    return IntRectT{{{xa, ya}, {xa, yb}, {xb, yb}, {xb, ya}}};
}

class ClipErase : public ::testing::Test {
protected:
    void SetUp() override {
        h.Open();
        h.gc.line->SetJoin(DrwLJT_Round); // the join the page starts with
        h.Apply();
    }
    Harness h;
};

// ---- Clip rectangles ----

TEST_F(ClipErase, AClipRectangleIsSavedDefinedAndIntersected) {
    struct Case {
        IntRectT rect;
        const char* corners;
    };
    const char* const tenTwenty =
        "    10 20 moveto\n    10 220 lineto\n    110 220 lineto\n    110 20 lineto\n";
    const Case cases[] = {
        {Rect(10, 20, 110, 220), tenTwenty},
        // Only corners 0 and 2 count.
        {IntRectT{{{10, 20}, {-7, 9999}, {110, 220}, {123, -456}}}, tenTwenty},
        {Rect(-2147483647 - 1, 0, 2147483647, -5),
         "    -2147483648 0 moveto\n    -2147483648 -5 lineto\n"
         "    2147483647 -5 lineto\n    2147483647 0 lineto\n"},
    };
    for (const Case& c : cases) {
        IntRectT rect = c.rect;
        h.device->SetClipRect(&rect);
        EXPECT_EQ(h.Take(), std::string("gsave\n"
                                        "/ClippingPath\n"
                                        "  { newpath\n") +
                                c.corners +
                                "    closepath\n"
                                "  } def\n"
                                "ClippingPath clip\n"
                                "newpath\n");
        h.device->SetClipRect(nullptr);
        EXPECT_EQ(h.Take(), "%Restore previous clip rectangle\ngrestore\n");
    }
}

TEST_F(ClipErase, RestoringWithNoClipOpenWritesNothing) {
    h.device->SetClipRect(nullptr); // a grestore here would drop the page's scale
    EXPECT_EQ(h.Take(), "");
    IntRectT rect = Rect(0, 0, 10, 10);
    h.device->SetClipRect(&rect);
    h.device->SetClipRect(&rect);
    h.Take();
    h.device->SetClipRect(nullptr);
    h.device->SetClipRect(nullptr);
    h.device->SetClipRect(nullptr);
    EXPECT_EQ(h.Take(), std::string(kRestore) + kRestore);
}

TEST_F(ClipErase, CloseEndsEveryClipLeftOpenBeforeThePageEnds) {
    IntRectT rect = Rect(0, 0, 10, 10);
    h.device->SetClipRect(&rect);
    h.device->SetClipRect(&rect);
    ASSERT_EQ(h.Close(), 1);
    const std::string document = h.Document();
    const std::string tail = std::string("newpath\n") + kRestore + kRestore +
                             "\nshowpage\n%Restore original scale and line width\ngrestore\n"
                             "%%EndPage: 1 1\n";
    EXPECT_NE(document.find(tail), std::string::npos) << document.substr(document.size() - 400);
}

// After the grestore the document has what it had at the gsave; so must the
// record, or a later request would be wrongly taken as already in force.
TEST_F(ClipErase, TheAttributeRecordFollowsTheDocumentAcrossAClip) {
    Access::UpdateFont(*h.ps, "Courier", 12);
    h.Take();
    IntRectT rect = Rect(0, 0, 100, 100);
    h.device->SetClipRect(&rect);

    h.gc.line->SetColor(&kRed);
    h.gc.line->SetWidth(5);
    h.gc.line->SetType(DrwLST_Dashed);
    h.gc.line->SetJoin(DrwLJT_Bevel);
    h.Apply();
    IntPtT points[] = {{0, 0}, {10, 10}};
    h.device->Polyline(points, 2);
    Access::UpdateFont(*h.ps, "Courier", 20);
    h.Take();

    h.device->SetClipRect(nullptr);
    EXPECT_EQ(h.Take(), kRestore);
    // The same requests as inside the clip are written again...
    h.device->Polyline(points, 2);
    Access::UpdateFont(*h.ps, "Courier", 20);
    EXPECT_EQ(h.Take(), std::string(kRedLine) +
                            "5.000 setlinewidth\n[110 50] 0 setdash\n2 setlinejoin\n"
                            "0 0 M\n10 10 L\nS\n"
                            "20 /Courier SCF\n");

    // ...and what was in force before the clip is current again after one.
    h.device->SetClipRect(&rect);
    h.gc.line->SetColor(&kBlack);
    h.gc.line->SetWidth(1);
    h.Apply();
    h.device->Polyline(points, 2);
    Access::UpdateFont(*h.ps, "Helvetica", 8);
    h.device->SetClipRect(nullptr);
    h.Take();
    h.gc.line->SetColor(&kRed);
    h.gc.line->SetWidth(5);
    h.Apply();
    h.device->Polyline(points, 2);
    Access::UpdateFont(*h.ps, "Courier", 20);
    EXPECT_EQ(h.Take(), "0 0 M\n10 10 L\nS\n");
}

TEST_F(ClipErase, TheHatchRecordFollowsTheDocumentAcrossAClip) {
    IntRectT rect = Rect(0, 0, 100, 100);
    const std::string hatchLines =
        "[/Pattern /DeviceRGB] setcolorspace\n0.000000 0.000000 1.000000 HatchPtrnVL setcolor\n";

    // Selected inside: gone after the grestore, so selected again.
    h.device->SetClipRect(&rect);
    Access::UpdateHatchStyle(*h.ps, 2, kBlue);
    h.device->SetClipRect(nullptr);
    h.Take();
    Access::UpdateHatchStyle(*h.ps, 2, kBlue);
    EXPECT_EQ(h.Take(), hatchLines);

    // Selected before and replaced inside: in force again after the grestore.
    h.device->SetClipRect(&rect);
    Access::UpdateColor(*h.ps, kBlack);
    h.device->SetClipRect(nullptr);
    h.Take();
    Access::UpdateHatchStyle(*h.ps, 2, kBlue);
    EXPECT_EQ(h.Take(), "");
}

// ---- Erasing ----

TEST_F(ClipErase, AnEraseFillsTheRectangleWhiteAndReturnsToBlack) {
    struct Case {
        int x0, y0, x1, y1;
        unsigned int mode;
        const char* corners;
    };
    const Case cases[] = {
        {0, 0, 50, 30, 7, "0 0 M\n0 30 L\n50 30 L\n50 0 L\n"},
        {50, 30, 0, 0, 0, "50 30 M\n50 0 L\n0 0 L\n0 30 L\n"},
        {-2147483647 - 1, 2147483647, 0, 0, 0xffffffffu,
         "-2147483648 2147483647 M\n-2147483648 0 L\n0 0 L\n0 2147483647 L\n"},
    };
    for (const Case& c : cases) {
        h.device->EraseArea(c.x0, c.y0, c.x1, c.y1, c.mode);
        EXPECT_EQ(h.Take(), std::string("1 setgray\n") + c.corners + "closepath\nfill\n0 setgray\n");
    }
}

// The erase leaves the document black whatever the record says, so the next
// colour request of any kind writes its colour.
TEST_F(ClipErase, AfterAnEraseTheNextColourRequestIsWritten) {
    h.gc.line->SetColor(&kRed);
    h.Apply();
    h.Take();
    IntPtT square[] = {{0, 0}, {10, 0}, {10, 10}};

    h.device->EraseArea(0, 0, 5, 5, 0);
    h.Take();
    h.device->FillPolygon(square, 3);
    EXPECT_EQ(h.Take(), std::string(kRedLine) + "0 0 M\n10 0 L\n10 10 L\nclosepath\nfill\n");
    h.device->FillPolygon(square, 3);
    EXPECT_EQ(h.Take(), "0 0 M\n10 0 L\n10 10 L\nclosepath\nfill\n");

    // A hatch request for the plain colour brings back the recorded colour.
    h.device->EraseArea(0, 0, 5, 5, 0);
    h.Take();
    Access::UpdateHatchStyle(*h.ps, 0, kBlue);
    EXPECT_EQ(h.Take(), kRedLine);
    Access::UpdateHatchStyle(*h.ps, 0, kBlue);
    EXPECT_EQ(h.Take(), "");

    // A pattern already recorded is selected again.
    const std::string hatchLines =
        "[/Pattern /DeviceRGB] setcolorspace\n0.000000 0.000000 1.000000 HatchPtrnSPL setcolor\n";
    Access::UpdateHatchStyle(*h.ps, 3, kBlue);
    EXPECT_EQ(h.Take(), hatchLines);
    h.device->EraseArea(0, 0, 5, 5, 0);
    h.Take();
    Access::UpdateHatchStyle(*h.ps, 3, kBlue);
    EXPECT_EQ(h.Take(), hatchLines);
    // A style that names no pattern restores the one recorded.
    h.device->EraseArea(0, 0, 5, 5, 0);
    h.Take();
    Access::UpdateHatchStyle(*h.ps, 9, kRed);
    EXPECT_EQ(h.Take(), hatchLines);
}

TEST_F(ClipErase, AnEraseInsideAClipEndsWithTheClip) {
    IntRectT rect = Rect(0, 0, 100, 100);
    IntPtT square[] = {{0, 0}, {10, 0}, {10, 10}};
    // Erased inside: the grestore brings back the colour in force (black).
    h.device->SetClipRect(&rect);
    h.device->EraseArea(0, 0, 5, 5, 0);
    h.device->SetClipRect(nullptr);
    h.Take();
    h.device->FillPolygon(square, 3);
    EXPECT_EQ(h.Take(), "0 0 M\n10 0 L\n10 10 L\nclosepath\nfill\n");

    // Erased before: the grestore brings back the black the erase left.
    h.gc.line->SetColor(&kRed);
    h.Apply();
    h.device->EraseArea(0, 0, 5, 5, 0);
    h.device->SetClipRect(&rect);
    h.device->SetClipRect(nullptr);
    h.Take();
    h.device->FillPolygon(square, 3);
    EXPECT_EQ(h.Take(), std::string(kRedLine) + "0 0 M\n10 0 L\n10 10 L\nclosepath\nfill\n");
}

// ---- Rendered ----

const Rgb8 kWhite8{255, 255, 255};
const Rgb8 kRed8{255, 0, 0};
const Rgb8 kBlue8{0, 0, 255};

// The harness page: 0.25 mm a pixel, which the setup writes as 0.709 points.
double Pt(double pixels) { return pixels * 0.709; }

class ClipEraseRendered : public ::testing::Test {
protected:
    void SetUp() override {
        h.Open();
        h.gc.line->SetColor(&kRed);
        h.Apply();
    }
    void Square(int x0, int y0, int x1, int y1) {
        IntPtT points[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        h.device->FillPolygon(points, 4);
    }
    Harness h;
};

TEST_F(ClipEraseRendered, AClipStopsLaterFillsOutsideItUntilItIsLifted) {
    REQUIRE_GHOSTSCRIPT();
    IntRectT outer = Rect(100, 100, 300, 300);
    IntRectT inner = Rect(150, 150, 200, 200);
    h.device->SetClipRect(&outer);
    h.device->SetClipRect(&inner);
    h.device->SetClipRect(nullptr); // back to the outer clip
    Square(50, 50, 400, 400);
    h.device->SetClipRect(nullptr);
    h.device->SetClipRect(nullptr); // none open: the page's scale stays
    h.gc.line->SetColor(&kBlue);
    h.Apply();
    Square(500, 100, 600, 200);

    const Picture p = CloseAndRender(h);
    EXPECT_TRUE(NearColour(p.AtPoint(Pt(250), Pt(250)), kRed8)) << p.AtPoint(Pt(250), Pt(250));
    EXPECT_TRUE(NearColour(p.AtPoint(Pt(120), Pt(280)), kRed8)) << p.AtPoint(Pt(120), Pt(280));
    EXPECT_TRUE(NearColour(p.AtPoint(Pt(80), Pt(80)), kWhite8)) << p.AtPoint(Pt(80), Pt(80));
    EXPECT_TRUE(NearColour(p.AtPoint(Pt(350), Pt(250)), kWhite8)) << p.AtPoint(Pt(350), Pt(250));
    EXPECT_TRUE(NearColour(p.AtPoint(Pt(550), Pt(150)), kBlue8)) << p.AtPoint(Pt(550), Pt(150));
    EXPECT_TRUE(NearColour(p.AtPoint(Pt(620), Pt(150)), kWhite8)) << p.AtPoint(Pt(620), Pt(150));
}

TEST_F(ClipEraseRendered, AnErasedAreaIsWhiteAndLaterFillsKeepTheirColour) {
    REQUIRE_GHOSTSCRIPT();
    Square(100, 100, 300, 300);
    h.device->EraseArea(150, 150, 250, 250, 0);
    Square(400, 100, 500, 200); // red, although the erase left black in force

    const Picture p = CloseAndRender(h);
    EXPECT_TRUE(NearColour(p.AtPoint(Pt(200), Pt(200)), kWhite8)) << p.AtPoint(Pt(200), Pt(200));
    EXPECT_TRUE(NearColour(p.AtPoint(Pt(120), Pt(120)), kRed8)) << p.AtPoint(Pt(120), Pt(120));
    EXPECT_TRUE(NearColour(p.AtPoint(Pt(280), Pt(200)), kRed8)) << p.AtPoint(Pt(280), Pt(200));
    EXPECT_TRUE(NearColour(p.AtPoint(Pt(450), Pt(150)), kRed8)) << p.AtPoint(Pt(450), Pt(150));
}

} // namespace
