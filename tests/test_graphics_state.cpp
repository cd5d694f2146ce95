// Colour, width, dash and join commands, written only when the requested
// value differs from what the document has in force; the hatch record; and
// applying a host's drawing context.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/Access.h"
#include "support/Harness.h"

using A = PostscriptDeviceTestAccess;

namespace {
class GraphicsState : public ::testing::Test {
protected:
    void SetUp() override { h.Open(); }
    PostscriptDevice& d() { return *h.ps; }
    Harness h;
};
} // namespace

struct ComponentCase {
    unsigned char r, g, b;
    const char* line;
};

TEST_F(GraphicsState, ComponentsPrintAsSinglePrecisionScaledReals) {
    // 80 and 247 print one unit above their exact quotients c / 255.
    const ComponentCase cases[] = {
        {0, 0, 0, "0.000000 0.000000 0.000000 setrgbcolor\n"},
        {255, 128, 80, "1.000000 0.501961 0.313726 setrgbcolor\n"},
        {247, 131, 138, "0.968628 0.513726 0.541177 setrgbcolor\n"},
        {182, 189, 233, "0.713726 0.741177 0.913726 setrgbcolor\n"},
        {240, 1, 254, "0.941177 0.003922 0.996078 setrgbcolor\n"},
    };
    for (const ComponentCase& c : cases) {
        A::SetColor(d(), c.r, c.g, c.b);
        EXPECT_EQ(h.Take(), c.line) << int(c.r) << " " << int(c.g) << " " << int(c.b);
    }
}

TEST_F(GraphicsState, DashTable) {
    const std::string kSolid = "[] 0 setdash\n";
    const struct {
        int type;
        std::string line;
    } cases[] = {
        {1, "[110 50] 0 setdash\n"}, {5, "[110 50] 0 setdash\n"}, {15, "[110 50] 0 setdash\n"},
        {2, "[120 50 20 50 20 50] 0 setdash\n"}, {6, "[120 50 20 50 20 50] 0 setdash\n"},
        {11, "[120 50 20 50 20 50] 0 setdash\n"}, {3, "[120 50 20 50] 0 setdash\n"},
        {7, "[120 50 20 50] 0 setdash\n"}, {10, "[120 50 20 50] 0 setdash\n"},
        {17, "[120 50 20 50] 0 setdash\n"}, {9, "[20 60] 0 setdash\n"},
        {13, "[20 60] 0 setdash\n"}, {8, ""}, {99, ""}, {0, kSolid}, {4, kSolid},
        {12, kSolid}, {98, kSolid}, {100, kSolid}, {-1, kSolid},
    };
    for (const auto& c : cases) {
        A::SetLType(d(), c.type);
        EXPECT_EQ(h.Take(), c.line) << "type " << c.type;
        EXPECT_EQ(d().written.currentLineType, c.type);
    }
}

TEST_F(GraphicsState, JoinTable) {
    const struct {
        int join;
        const char* line;
    } cases[] = {{3, "1 setlinejoin\n"}, {4, "2 setlinejoin\n"}, {0, "0 setlinejoin\n"},
                 {1, "0 setlinejoin\n"}, {2, "0 setlinejoin\n"}, {5, "0 setlinejoin\n"},
                 {-7, "0 setlinejoin\n"}};
    for (const auto& c : cases) {
        A::SetJType(d(), c.join);
        EXPECT_EQ(h.Take(), c.line) << "join " << c.join;
    }
}

TEST_F(GraphicsState, WidthLine) {
    A::SetLWidth(d(), 0.3f);
    EXPECT_EQ(h.Take(), "0.300 setlinewidth\n");
    A::SetLWidth(d(), 2);
    EXPECT_EQ(h.Take(), "2.000 setlinewidth\n");
}

TEST_F(GraphicsState, LazyWritersWriteOnlyDifferences) {
    // Fresh page: width 0.3, line type 0 and join 3 are in force.
    A::UpdateLineInfo(d(), 0.3f, 0);
    A::UpdateJoinInfo(d(), 3);
    EXPECT_EQ(h.Take(), "");

    A::UpdateLineInfo(d(), 0.3f, 1);
    EXPECT_EQ(h.Take(), "[110 50] 0 setdash\n");
    // 5 draws the same dash as 1, but it is another type: written again.
    A::UpdateLineInfo(d(), 2, 5);
    EXPECT_EQ(h.Take(), "2.000 setlinewidth\n[110 50] 0 setdash\n");
    A::UpdateLineInfo(d(), 2, 5);
    EXPECT_EQ(h.Take(), "");

    // 8 writes no dash, but is recorded, so asking again writes nothing.
    A::UpdateLineInfo(d(), 2, 8);
    A::UpdateLineInfo(d(), 2, 8);
    EXPECT_EQ(h.Take(), "");

    A::UpdateJoinInfo(d(), 4);
    A::UpdateJoinInfo(d(), 4);
    EXPECT_EQ(h.Take(), "2 setlinejoin\n");
}

TEST_F(GraphicsState, NonFiniteWidthNeverReachesThePage) {
    A::UpdateLineInfo(d(), std::numeric_limits<float>::quiet_NaN(), 0);
    A::SetLWidth(d(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(h.Take(), "");
    EXPECT_FLOAT_EQ(d().written.currentLineWidth, 0.3f);
}

TEST_F(GraphicsState, UpdateColorComparesRedGreenBlueOnly) {
    A::UpdateColor(d(), ColorValue(255, 0, 0));
    EXPECT_EQ(h.Take(), "1.000000 0.000000 0.000000 setrgbcolor\n");
    // Same red, green and blue, another index and model: nothing written and
    // the recorded colour keeps its own index.
    A::UpdateColor(d(), ColorValue(7, 9, 255, 0, 0));
    EXPECT_EQ(h.Take(), "");
    short index;
    unsigned char model, r, g, b;
    d().written.currentColor.GetColorValue(index, model, r, g, b);
    EXPECT_EQ(index, 0);
}

TEST_F(GraphicsState, HatchRecord) {
    const ColorValue red(255, 0, 0), blue(0, 0, 255);
    const std::string kBlueHatch = "[/Pattern /DeviceRGB] setcolorspace\n"
                                   "0.000000 0.000000 1.000000 HatchPtrnCVL setcolor\n";

    // Style 0 with no hatch in force writes nothing, whatever the colour.
    A::UpdateHatchStyle(d(), 0, red);
    EXPECT_EQ(h.Take(), "");
    EXPECT_EQ(d().written.currentHatch, 0);

    // A hatch style selects its pattern in the requested colour.
    A::UpdateHatchStyle(d(), 5, blue);
    EXPECT_EQ(h.Take(), kBlueHatch);
    EXPECT_EQ(d().written.currentHatch, 5);

    // The same style again changes nothing, also with another colour.
    A::UpdateHatchStyle(d(), 5, red);
    EXPECT_EQ(h.Take(), "");

    // A plain colour after a hatch is written even when it equals the record.
    A::UpdateColor(d(), blue);
    EXPECT_EQ(h.Take(), "0.000000 0.000000 1.000000 setrgbcolor\n");
    EXPECT_EQ(d().written.currentHatch, 0);

    // Style 0 after a hatch writes the colour.
    A::UpdateHatchStyle(d(), 2, blue);
    h.Take();
    A::UpdateHatchStyle(d(), 0, red);
    EXPECT_EQ(h.Take(), "1.000000 0.000000 0.000000 setrgbcolor\n");
    EXPECT_EQ(d().written.currentHatch, 0);

    // Styles without a pattern change nothing.
    A::UpdateHatchStyle(d(), 7, blue);
    A::UpdateHatchStyle(d(), -1, blue);
    EXPECT_EQ(h.Take(), "");
    EXPECT_EQ(d().written.currentHatch, 0);
}

TEST_F(GraphicsState, PatternNames) {
    const char* names[] = {"HatchPtrnHL", "HatchPtrnVL", "HatchPtrnSPL",
                           "HatchPtrnSNL", "HatchPtrnCVL", "HatchPtrnCSL"};
    for (int style = 1; style <= 6; ++style) {
        A::UpdateHatchStyle(d(), style, ColorValue(0, 0, 0));
        EXPECT_EQ(h.Take(), std::string("[/Pattern /DeviceRGB] setcolorspace\n"
                                         "0.000000 0.000000 0.000000 ") +
                                names[style - 1] + " setcolor\n");
    }
}

// ---- applying a drawing context ----

TEST_F(GraphicsState, ContextWithoutChangesDoesNothing) {
    const PostscriptDevice before = d();
    h.device->SetDeviceContext(&h.gc);
    EXPECT_EQ(h.Take(), "");
    EXPECT_EQ(d().lineWidth, before.lineWidth);
    EXPECT_EQ(d().lineType, before.lineType);
}

TEST_F(GraphicsState, ContextCopiesMarkedValuesAndWritesTheLastColour) {
    ColorValue red(255, 0, 0), green(0, 255, 0);
    h.gc.GetLineContext()->SetColor(&red);
    h.gc.GetLineContext()->SetWidth(3);
    h.gc.GetLineContext()->SetType(static_cast<DrwLST>(2));
    h.gc.GetLineContext()->SetJoin(static_cast<DrwLJT>(4));
    h.gc.GetFillContext()->SetColor(&green);
    h.gc.GetFillContext()->SetStyle(static_cast<DrwFST>(3));
    h.gc.GetHatchContext()->SetStyle(static_cast<DrwHST>(6));
    h.gc.GetEdgeContext()->SetVisibility(0);
    h.device->SetDeviceContext(&h.gc);

    // Only the last colour copied (fill after line) is written now.
    EXPECT_EQ(h.Take(), "0.000000 1.000000 0.000000 setrgbcolor\n");
    unsigned char r, g, b, m;
    short i;
    d().lineColor.GetColorValue(i, m, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_FLOAT_EQ(d().lineWidth, 3.0f);
    EXPECT_EQ(d().lineType, 2);
    EXPECT_EQ(d().lineJoin, 4);
    EXPECT_EQ(d().fillStyle, 3);
    EXPECT_EQ(d().hatchStyle, 6);
    EXPECT_EQ(d().edgeVisible, 0);
    // The device leaves the host's flags alone.
    EXPECT_EQ(h.gc.GetLineContext()->ColorChanged(), 1);
}

TEST_F(GraphicsState, ContextColourOrderEndsWithMarker) {
    ColorValue red(255, 0, 0), blue(0, 0, 255);
    h.gc.GetCharContext()->SetColor(&red);
    h.gc.GetMarkerContext()->SetColor(&blue);
    h.device->SetDeviceContext(&h.gc);
    EXPECT_EQ(h.Take(), "0.000000 0.000000 1.000000 setrgbcolor\n");
}

TEST_F(GraphicsState, ContextEdgeJoinAloneWritesNothing) {
    h.gc.GetEdgeContext()->SetJoin(static_cast<DrwLJT>(4));
    h.device->SetDeviceContext(&h.gc);
    EXPECT_EQ(h.Take(), "");
    EXPECT_EQ(d().edgeJoin, 4);
    EXPECT_EQ(d().lineJoin, 0);
}

TEST_F(GraphicsState, ContextColourEqualToTheRecordWritesNothing) {
    ColorValue black(3, 1, 0, 0, 0);
    h.gc.GetEdgeContext()->SetColor(&black);
    h.device->SetDeviceContext(&h.gc);
    EXPECT_EQ(h.Take(), "");
}

TEST_F(GraphicsState, FlagBytesOtherThanOneAreNotChanges) {
    h.gc.GetLineContext()->SetWidth(9);
    h.gc.GetLineContext()->widthFlag = 2;
    h.device->SetDeviceContext(&h.gc);
    EXPECT_FLOAT_EQ(d().lineWidth, 0.3f);
}

// ---- clipping and erasing keep the record in step with the document ----

TEST_F(GraphicsState, ClipRestoresTheRecordAtItsEnd) {
    A::UpdateColor(d(), ColorValue(255, 0, 0));
    IntRectT rect{{{10, 20}, {10, 220}, {110, 220}, {110, 20}}};
    h.device->SetClipRect(&rect);
    A::UpdateColor(d(), ColorValue(0, 0, 255));
    A::SetLWidth(d(), 4);
    h.device->SetClipRect(nullptr);
    h.Take();
    // The grestore brought red and width 0.3 back; asking for blue and
    // width 4 again must write both.
    A::UpdateColor(d(), ColorValue(0, 0, 255));
    A::UpdateLineInfo(d(), 4, 0);
    EXPECT_EQ(h.Take(), "0.000000 0.000000 1.000000 setrgbcolor\n4.000 setlinewidth\n");
}

TEST_F(GraphicsState, EraseMakesTheNextColourRequestWrite) {
    A::UpdateColor(d(), ColorValue(255, 0, 0));
    h.device->EraseArea(0, 0, 50, 30, 7);
    h.Take();
    A::UpdateColor(d(), ColorValue(255, 0, 0));
    EXPECT_EQ(h.Take(), "1.000000 0.000000 0.000000 setrgbcolor\n");
    A::UpdateColor(d(), ColorValue(255, 0, 0));
    EXPECT_EQ(h.Take(), "");

    // A hatch request of any style after an erase writes as well.
    h.device->EraseArea(0, 0, 50, 30, 0);
    h.Take();
    A::UpdateHatchStyle(d(), 0, ColorValue(0, 255, 0));
    EXPECT_EQ(h.Take(), "1.000000 0.000000 0.000000 setrgbcolor\n");
}
