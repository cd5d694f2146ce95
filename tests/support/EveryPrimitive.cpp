/*
 * Builds, once, a named list of calls that each drive one IDevice primitive with large or varied
 * input: 100000-point paths, a 5000-character run, a colour image and a bitmap, and every arc
 * closure type. The shared data sits behind shared_ptrs copied into each lambda, so it stays alive
 * as long as the static list does.
 */
#include "support/EveryPrimitive.h"

#include <cstring>
#include <memory>

namespace {
IntRectT Rect(int x0, int y0, int x1, int y1) {
    // Corners come in the order (x0,y0), (x0,y1), (x1,y1), (x1,y0).
    return IntRectT{{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}};
}

// A zigzag of n points across the page.
std::vector<IntPtT> Zigzag(int n) {
    std::vector<IntPtT> points(static_cast<size_t>(n));
    // x is i mod 700 and y is 7i mod 500; for example, i = 100 gives (100, 200).
    for (int i = 0; i < n; ++i) points[static_cast<size_t>(i)] = {i % 700, (i * 7) % 500};
    return points;
}

// A colour image whose samples vary, and a bitmap of stripes.
std::shared_ptr<CImg32> ColourImage(int width, int height) {
    auto image = std::make_shared<CImg32>(width, height);
    unsigned char* p = image->peekData();
    // Four bytes a pixel, each set to i*31 truncated to a byte, so neighbouring samples differ.
    for (int i = 0; i < width * height * 4; ++i) p[i] = static_cast<unsigned char>(i * 31);
    return image;
}

std::shared_ptr<CImg1> Bitmap(int width, int height) {
    auto image = std::make_shared<CImg1>(width, height);
    const int rowBytes = image->GetBytesPerRow();
    unsigned char* p = image->peekData();
    // Padding bytes at the end of each row are filled too; every third byte is 0 and the rest are
    // 0xa5.
    for (int i = 0; i < rowBytes * height; ++i) p[i] = static_cast<unsigned char>(i % 3 ? 0xa5 : 0);
    return image;
}

std::vector<PrimitiveCall> MakeCalls() {
    const auto points = std::make_shared<std::vector<IntPtT>>(Zigzag(100000));
    const auto flags = std::make_shared<std::vector<DrwEdgeFT>>(points->size(), DrwEdgeFT_Visible);
    // Every tenth flag, at indices 9, 19, 29 and so on, is DrwEdgeFT_CloseVisible.
    for (size_t i = 9; i < flags->size(); i += 10) (*flags)[i] = DrwEdgeFT_CloseVisible;
    const auto text = std::make_shared<std::vector<unsigned short>>(5000, 'a');
    // 5000 'a' characters followed by a terminating 0.
    text->push_back(0);
    const auto colour = ColourImage(300, 200);
    const auto bitmap = Bitmap(200, 150);
    const IntPtT c{400, 300}, c1{500, 350}, c2{350, 400}, s{450, 250}, e{300, 320};

    // The polygon calls take the first 1000 or 50000 points of the same zigzag, while Polyline and
    // FilledPolygonSet take all 100000.
    return {
        {"Polyline", [=](IDevice& d) { d.Polyline(points->data(), 100000); }},
        {"FillPolygon", [=](IDevice& d) { d.FillPolygon(points->data(), 1000); }},
        {"FilledPolygon", [=](IDevice& d) { d.FilledPolygon(points->data(), 50000); }},
        {"FilledPolygonSet",
         [=](IDevice& d) { d.FilledPolygonSet(points->data(), flags->data(), 100000); }},
        {"Text",
         [=](IDevice& d) {
             IntPtT at{20, 30};
             DevTxtT run{0, 12, 0.5, 0, text->data()};
             d.Text(&at, &run);
         }},
        {"Circle", [=](IDevice& d) { IntPtT center = c; d.Circle(&center, 40); }},
        {"FilledCircle", [=](IDevice& d) { d.FilledCircle(c, 50); }},
        {"Arc", [=](IDevice& d) { IntPtT center = c; d.Arc(&center, 60, 10.0, 200.0); }},
        {"CircularArc", [=](IDevice& d) { d.CircularArc(c, 70, s, e); }},
        {"ArcClose",
         [=](IDevice& d) {
             // One call for each closure type: open, chord, pie and full.
             for (DrwArcCT type : {DrwArcCT_Open, DrwArcCT_Chord, DrwArcCT_Pie, DrwArcCT_Full})
                 d.ArcClose(c, 80, s, e, type);
         }},
        {"Ellipse",
         [=](IDevice& d) {
             IntPtT center = c, a = c1, b = c2;
             d.Ellipse(&center, &a, &b);
         }},
        {"EllipticalArc", [=](IDevice& d) { d.EllipticalArc(c, c1, c2, s, e); }},
        {"EllipticalArcClose",
         [=](IDevice& d) {
             for (DrwArcCT type : {DrwArcCT_Open, DrwArcCT_Chord, DrwArcCT_Pie, DrwArcCT_Full})
                 d.EllipticalArcClose(c, c1, c2, s, e, type);
         }},
        {"DisplayImage colour", [=](IDevice& d) { d.DisplayImage(colour.get(), Rect(10, 10, 309, 209)); }},
        {"DisplayImage bitmap", [=](IDevice& d) { d.DisplayImage(bitmap.get(), Rect(300, 10, 699, 309)); }},
        {"SetClipRect",
         [=](IDevice& d) {
             IntRectT clip = Rect(100, 100, 600, 500);
             // Sets a clip, then calls again with null.
             d.SetClipRect(&clip);
             d.SetClipRect(nullptr);
         }},
        {"EraseArea", [=](IDevice& d) { d.EraseArea(5, 5, 50, 50, 0); }},
    };
}
} // namespace

const std::vector<PrimitiveCall>& EveryPrimitive() {
    // Built on the first call and returned by reference afterwards.
    static const std::vector<PrimitiveCall> calls = MakeCalls();
    return calls;
}
