// Raster images: fitting into the target, the dispatch by depth, colour
// images as hexadecimal colorimage text, bitmaps as trimmed T tiles, what is
// never drawn, and how a renderer shows the result.
#include <gtest/gtest.h>
#include <locale.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/Access.h"
#include "support/CommaLocale.h"
#include "support/Ghostscript.h"
#include "support/Harness.h"
#include "support/PageRender.h"

using Access = PostscriptDeviceTestAccess;

namespace {

ColorValue kRed(255, 0, 0);
ColorValue kBlue(0, 0, 255);
const char* const kRedLine = "1.000000 0.000000 0.000000 setrgbcolor\n";
const char* const kTileSizeLine = "/tileSize 64.000000 store\n";

// The target with lower left corner (x, y), w pixels wide and h high; a
// size of 0 puts the far corner one pixel before the near one.
IntRectT Rect(long long x, long long y, long long w, long long h) {
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = static_cast<int>(x + w - 1), y1 = static_cast<int>(y + h - 1);
    return IntRectT{{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}};
}

template <class Image>
std::unique_ptr<Image> Make(int width, int height, const std::vector<unsigned char>& bytes) {
    auto image = std::make_unique<Image>(width, height);
    std::memcpy(image->peekData(), bytes.data(), bytes.size());
    return image;
}

// A line of n copies of a hex pair, and its line end.
std::string Hex(const char* pair, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += pair;
    return s + "\n";
}

class Raster : public ::testing::Test {
protected:
    void SetUp() override { h.Open(); }

    // The line colour is red while the document's colour is blue, so a
    // bitmap must write its colour first.
    void RedLineBlueCurrent() {
        h.gc.GetLineContext()->SetColor(&kRed);
        h.Apply();
        Access::SetColor(*h.ps, kBlue);
        h.Take();
    }

    Harness h;
};

} // namespace

// ---- Fitting ----

TEST_F(Raster, ComputeImageScaleKeepsTheAspectRatioWithinTheTarget) {
    struct Case {
        IntRectT source, target;
        unsigned width, height;
    };
    const Case cases[] = {
        {Rect(0, 0, 200, 100), Rect(0, 0, 100, 100), 100, 50},  // wider than the target
        {Rect(0, 0, 100, 200), Rect(0, 0, 100, 100), 50, 100},  // taller
        {Rect(0, 0, 50, 50), Rect(7, 9, 100, 100), 100, 100},   // equal ratios; enlarged
        {Rect(0, 0, 3, 1), Rect(0, 0, 10, 10), 10, 3},          // 10 / 3 rounded
        {Rect(0, 0, 40, 30), Rect(5, 5, 0, 10), 40, 30},        // no target width: own size
        {Rect(0, 0, 40, 30), Rect(5, 5, 10, 0), 40, 30},        // no target height
        {Rect(0, 0, 0, 30), Rect(0, 0, 10, 10), 0, 0},          // an empty image
        {Rect(0, 0, 30, 0), Rect(0, 0, 10, 10), 0, 0},
        {Rect(0, 0, 1, 1), Rect(INT_MIN, INT_MIN, 1LL << 32, 1LL << 32), 4294967295u,
         4294967295u}, // the whole int range
        {Rect(0, 0, 1, 1), Rect(0, 0, 1LL << 31, 1LL << 31), 1u << 31, 1u << 31},
    };
    for (const Case& c : cases) {
        unsigned width = 1, height = 1;
        Access::ComputeImageScale(*h.ps, &c.source, &c.target, width, height);
        EXPECT_EQ(width, c.width) << "target x " << c.target.corner[0].x;
        EXPECT_EQ(height, c.height) << "target x " << c.target.corner[0].x;
    }
}

TEST_F(Raster, SourceRectangleSpansTheImagesPixels) {
    CImg32 image(7, 5);
    IntRectT r;
    Access::GetSourceRectangle(*h.ps, &image, r);
    const IntRectT expected = Rect(0, 0, 7, 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.corner[i].x, expected.corner[i].x) << i;
        EXPECT_EQ(r.corner[i].y, expected.corner[i].y) << i;
    }
}

// ---- Colour images ----

TEST_F(Raster, ColourImageWritesItsHeaderAndSamples) {
    auto image = Make<CImg32>(2, 1, {0x12, 0xab, 0xcd, 0xef, 0x34, 0xef, 0x01, 0xff});
    EXPECT_EQ(Access::ImageOut(*h.ps, image.get(), Rect(100, 200, 4, 2)), 1);
    EXPECT_EQ(h.Take(),
              "gsave\n"
              "/oneline 6 string def\n"
              "100 200 translate\n"
              "4.000000 2.000000 scale\n"
              "2 1 8\n"
              "[2 0 0 1 0 0]\n"
              "{currentfile oneline readhexstring pop} bind\n"
              "false 3 colorimage\n"
              "12abcd34ef01\n"
              "grestore\n");
    // The same through the host's entry point.
    h.device->DisplayImage(image.get(), Rect(100, 200, 4, 2));
    EXPECT_EQ(h.Take().substr(0, 6), "gsave\n");
}

TEST_F(Raster, SampleTextRunsBottomRowFirstEightPixelsALine) {
    // Pixel bytes: red 0x10 + i, green 0x20 + i, blue 0x30 + i, then a byte never written.
    std::vector<unsigned char> nine;
    for (int i = 0; i < 9; ++i) nine.insert(nine.end(), {static_cast<unsigned char>(0x10 + i),
                                                         static_cast<unsigned char>(0x20 + i),
                                                         static_cast<unsigned char>(0x30 + i), 0x99});
    // 3 x 3: every component of the pixel in row r, column c is 0xrc.
    std::vector<unsigned char> square;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const unsigned char v = static_cast<unsigned char>(r * 16 + c);
            square.insert(square.end(), {v, v, v, 0xee});
        }
    // 3 bytes a pixel: rows are padded to 4 bytes.
    const std::vector<unsigned char> padded = {1, 2, 3, 0x77, 4, 5, 6, 0x77};
    struct Case {
        const unsigned char* pixels;
        int width, height, bytesPerPixel;
        const char* text;
    };
    const Case cases[] = {
        {nine.data(), 9, 1, 4, "102030112131122232132333142434152535162636172737\n182838"},
        {square.data(), 3, 3, 4, "202020212121222222101010111111121212000000010101\n020202"},
        {padded.data(), 1, 2, 3, "040506010203"},
        {nullptr, 9, 1, 4, ""},
        {nine.data(), 9, 0, 4, ""},
        {nine.data(), 0, 1, 4, ""},
        {nine.data(), 9, 1, 2, ""}, // fewer than three components
    };
    for (const Case& c : cases) {
        Access::data_out(*h.ps, c.pixels, c.width, c.height, c.bytesPerPixel);
        EXPECT_EQ(h.Take(), c.text) << c.width << " x " << c.height;
    }
}

TEST_F(Raster, BlockWrittenSamplesMatchThePixelByPixelText) {
    // Enough text to cross every buffer boundary several times.
    const int w = 301, rows = 257;
    CImg32 image(w, rows);
    unsigned char* p = image.peekData();
    for (int i = 0; i < w * rows * 4; ++i) p[i] = static_cast<unsigned char>(i * 7 + i / 13);
    std::string expected;
    const char* digits = "0123456789abcdef";
    int column = 36;
    for (int r = rows - 1; r >= 0; --r)
        for (int x = 0; x < w; ++x) {
            column -= 4;
            if (column < 1) {
                expected += '\n';
                column = 32;
            }
            for (int k = 0; k < 3; ++k) {
                const unsigned char b = p[(r * w + x) * 4 + k];
                expected += digits[b >> 4];
                expected += digits[b & 15];
            }
        }
    Access::data_out(*h.ps, p, w, rows, 4);
    EXPECT_EQ(h.Take(), expected);
}

// ---- Bitmaps ----

TEST_F(Raster, BitmapWritesItsColourTileSizeAndTrimmedTiles) {
    RedLineBlueCurrent();
    // 16 x 2; the only set bits are the left half of row 1, byte 1.
    auto bitmap = Make<CImg1>(16, 2, {0x00, 0x00, 0x00, 0xf0});
    EXPECT_EQ(Access::ImageOut(*h.ps, bitmap.get(), Rect(10, 499, 16, 2)), 1);
    EXPECT_EQ(h.Take(), std::string(kRedLine) + kTileSizeLine + "18 499 8 1 T\nf0\n");

    // A blank bitmap: the colour is current now, and no tile is written.
    CImg1 blank(16, 2);
    h.device->DisplayImage(&blank, Rect(10, 499, 16, 2));
    EXPECT_EQ(h.Take(), kTileSizeLine);
}

TEST_F(Raster, TileIsTrimmedToTheBoxOfItsSetBits) {
    struct Case {
        std::vector<unsigned char> bytes; // rows of rowBytes
        int x, y, width, rows, rowBytes;
        const char* text;
    };
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0xf0}, 10, 500, 2, 2, 2, "18 499 8 1 T\nf0\n"},
        {{0x01, 0x00, 0x00, 0x00}, 10, 500, 2, 2, 2, "10 500 8 1 T\n01\n"}, // row 0, column 0
        // Blank rows and columns inside the box are written as zeros.
        {{0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, 100, 50, 3, 3, 3,
         "108 48 16 3 T\n8000\n0000\n0001\n"},
        // A tile of a wider bitmap reads its own bytes only.
        {{0x00, 0x00, 0xff, 0xff, 0x00, 0x81, 0xff, 0xff}, 0, 0, 2, 2, 4, "8 -1 8 1 T\n81\n"},
        {{0x00, 0x00, 0x00, 0x00}, 10, 500, 2, 2, 2, ""}, // blank
    };
    for (const Case& c : cases) {
        Access::pspx_output_tile(*h.ps, c.bytes.data(), c.x, c.y, c.width, c.rows, c.rowBytes);
        EXPECT_EQ(h.Take(), c.text);
    }
}

TEST_F(Raster, BitmapIsCutIntoBandsOf64RowsAndTilesOf8Bytes) {
    // 100 rows of 20 bytes: bands of 64 and 36 rows, tiles of 8, 8 and 4 bytes.
    auto withRowsInked = [](int a, int b) {
        std::vector<unsigned char> bytes(100 * 20, 0);
        std::memset(&bytes[a * 20], 0xff, 20);
        std::memset(&bytes[b * 20], 0xff, 20);
        return bytes;
    };
    auto band = [](int y) {
        const std::string ys = std::to_string(y);
        return "1000 " + ys + " 64 1 T\n" + Hex("ff", 8) + "1064 " + ys + " 64 1 T\n" +
               Hex("ff", 8) + "1128 " + ys + " 32 1 T\n" + Hex("ff", 4);
    };
    // The first row of each band sits at the band's own y: y + 99 and y + 35.
    std::vector<unsigned char> tops = withRowsInked(0, 64);
    Access::pspx_output_ras(*h.ps, 1000, 2000, 20, 100, tops.data());
    EXPECT_EQ(h.Take(), band(2099) + band(2035));
    // The last rows of the bands: 63 and 35 rows lower.
    std::vector<unsigned char> bottoms = withRowsInked(63, 99);
    Access::pspx_output_ras(*h.ps, 1000, 2000, 20, 100, bottoms.data());
    EXPECT_EQ(h.Take(), band(2036) + band(2000));
    // No rows, no row bytes: nothing.
    Access::pspx_output_ras(*h.ps, 1000, 2000, 20, 0, tops.data());
    Access::pspx_output_ras(*h.ps, 1000, 2000, 0, 100, tops.data());
    EXPECT_EQ(h.Take(), "");
}

TEST_F(Raster, BitmapCoordinatesAreHeldWithinTheIntRange) {
    // 80 x 2, all set, at its own size two pixels below the top of the range:
    // the second tile lies beyond the range and is held at its end. (Drawn
    // through DisplayImage, so far out an image is left out altogether.)
    auto bitmap = Make<CImg1>(80, 2, std::vector<unsigned char>(20, 0xff));
    const IntRectT target = Rect(INT_MAX - 10, INT_MAX - 1, 0, 0);
    Access::ImageOut(*h.ps, bitmap.get(), target);
    EXPECT_EQ(h.Take(), std::string(kTileSizeLine) + "2147483637 2147483646 64 2 T\n" +
                            Hex("ff", 8) + Hex("ff", 8) + "2147483647 2147483646 16 2 T\n" +
                            Hex("ff", 2) + Hex("ff", 2));
}

TEST_F(Raster, BitmapTooLargeToResampleWritesOnlyItsColour) {
    RedLineBlueCurrent();
    auto bitmap = Make<CImg1>(1, 1, {0x80});
    // Fitted to 2^31 x 2^31 pixels: the library declines, nothing else is written.
    EXPECT_EQ(Access::ImageOut(*h.ps, bitmap.get(), Rect(0, 0, 1LL << 31, 1LL << 31)), 0);
    EXPECT_EQ(h.Take(), kRedLine);
    // Fitted to a height of 0 pixels likewise.
    auto line = Make<CImg1>(1000, 1, std::vector<unsigned char>(125, 0xff));
    EXPECT_EQ(Access::ImageOut(*h.ps, line.get(), Rect(0, 0, 10, 10)), 0);
    EXPECT_EQ(h.Take(), "");
}

// ---- What is not drawn ----

TEST_F(Raster, ImagesThatCannotBeDrawnWriteNothing) {
    RedLineBlueCurrent(); // a bitmap would write its colour first
    struct Foreign : IImg {
        explicit Foreign(int bits) : bits(bits) {}
        int GetBitsPerPixel() const override { return bits; }
        int GetMinX() const override { return 0; }
        int GetMinY() const override { return 0; }
        int GetMaxX() const override { return 7; }
        int GetMaxY() const override { return 7; }
        IImg* Resample(unsigned, unsigned, int*) override { return nullptr; }
        CImg1* AsBitmap(IImg*) override { return nullptr; }
        int bits;
    };
    // Claims a larger area than it stores.
    struct Overstated : CImg32 {
        using CImg32::CImg32;
        int GetMaxX() const override { return 1000; }
    };
    auto grey = Make<CImg8>(4, 4, std::vector<unsigned char>(16, 0));
    auto fax = Make<CImg1G4>(16, 2, std::vector<unsigned char>(4, 0xff));
    auto bitmap = Make<CImg1>(16, 2, std::vector<unsigned char>(4, 0xff));
    auto colour = Make<CImg32>(2, 2, std::vector<unsigned char>(16, 0));
    Foreign foreign1(1), foreign32(32);
    Overstated overstated(2, 2);
    CImg32 emptyColour(0, 0);
    CImg1 emptyBitmap(0, 3);
    const IntRectT target = Rect(10, 10, 20, 20);
    struct Case {
        const char* what;
        IImg* image;
        IntRectT target;
    };
    const Case cases[] = {
        {"8 bits", grey.get(), target},
        {"fax-coded 1 bit", fax.get(), target},
        {"another library's 1 bit", &foreign1, target},
        {"another library's 32 bits", &foreign32, target},
        {"an overstated area", &overstated, target},
        {"no image", nullptr, target},
        {"no colour pixels", &emptyColour, target},
        {"no bitmap pixels", &emptyBitmap, target},
        {"colour, negative width", colour.get(), Rect(10, 10, -1, 20)},
        {"colour, negative height", colour.get(), Rect(10, 10, 20, -5)},
        {"bitmap, negative width", bitmap.get(), Rect(10, 10, -1, 20)},
        {"bitmap, negative height", bitmap.get(), Rect(10, 10, 20, -1)},
        // Beyond the reach of curves (2^22 points, some 5.9 million pixels
        // here): interpreters cannot place the picture.
        {"colour, far to the left", colour.get(), Rect(-20000000, 10, 3, 2)},
        {"colour, far up", colour.get(), Rect(10, 6000000, 3, 2)},
        {"colour, reaching out from near", colour.get(), Rect(5900000, 10, 100000, 100000)},
        {"bitmap, far down", bitmap.get(), Rect(10, -20000000, 16, 2)},
    };
    for (const Case& c : cases) {
        h.device->DisplayImage(c.image, c.target);
        EXPECT_EQ(h.Take(), "") << c.what;
    }
    // And the writers report it.
    EXPECT_EQ(Access::ImageOut(*h.ps, static_cast<CImg32*>(nullptr), target), 0);
    EXPECT_EQ(Access::ImageOut(*h.ps, static_cast<CImg1*>(nullptr), target), 0);
    EXPECT_EQ(Access::ImageOut(*h.ps, &emptyColour, target), 0);
    EXPECT_EQ(Access::ImageOut(*h.ps, bitmap.get(), Rect(10, 10, 20, -1)), 0);
}

TEST(RasterLocale, RealsPrintWithAFullStopUnderACommaLocale) {
    REQUIRE_COMMA_LOCALE();
    Harness h;
    h.Open();
    auto colour = Make<CImg32>(2, 1, {0x12, 0xab, 0xcd, 0xef, 0x34, 0xef, 0x01, 0xff});
    auto bitmap = Make<CImg1>(8, 1, {0x80});
    {
        ThreadCommaLocale comma;
        h.device->DisplayImage(colour.get(), Rect(100, 200, 4, 2));
        h.device->DisplayImage(bitmap.get(), Rect(0, 0, 8, 1));
    }
    const std::string text = h.Take();
    EXPECT_NE(text.find("\n4.000000 2.000000 scale\n"), std::string::npos) << text;
    EXPECT_NE(text.find(kTileSizeLine), std::string::npos) << text;
    EXPECT_EQ(text.find(','), std::string::npos) << text;
}

// ---- Rendered ----

using RasterRendered = RenderedPage;

TEST_F(RasterRendered, ColourImageIsUprightInItsTarget) {
    REQUIRE_GHOSTSCRIPT();
    // 2 x 2 quadrants: red and green on top, blue and black below.
    auto image = Make<CImg32>(2, 2, {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0});
    // Fitted to 200 x 200 at (100, 100).
    h.device->DisplayImage(image.get(), Rect(100, 100, 200, 300));
    Render();
    ExpectAt(150, 250, kRedPx);
    ExpectAt(250, 250, kGreenPx);
    ExpectAt(150, 150, kBluePx);
    ExpectAt(250, 150, kBlackPx);
    ExpectAt(150, 330, kWhitePx); // the rest of the target stays untouched
    ExpectAt(350, 150, kWhitePx);
}

TEST_F(RasterRendered, BitmapPaintsItsSetBitsInTheLineColourFirstRowOnTop) {
    REQUIRE_GHOSTSCRIPT();
    h.gc.GetLineContext()->SetColor(&kRed);
    h.gc.GetFillContext()->SetColor(&kBlue);
    h.Apply();
    // 32 x 32: the left half of the first 8 rows is set.
    std::vector<unsigned char> bytes(32 * 4, 0);
    for (int r = 0; r < 8; ++r) bytes[r * 4] = bytes[r * 4 + 1] = 0xff;
    auto bitmap = Make<CImg1>(32, 32, bytes);
    // Enlarged twice into (200, 300)-(264, 364): the ink covers x 200..232, y 348..364.
    h.device->DisplayImage(bitmap.get(), Rect(200, 300, 64, 64));
    Render();
    ExpectAt(202, 362, kRedPx);
    ExpectAt(230, 350, kRedPx);
    ExpectAt(240, 356, kWhitePx); // right half: clear bits paint nothing
    ExpectAt(216, 340, kWhitePx); // below the first rows
    ExpectAt(216, 310, kWhitePx); // the bottom, where an upside-down bitmap would be
    ExpectAt(196, 356, kWhitePx);
    ExpectAt(216, 368, kWhitePx);
}

TEST_F(Raster, RowsWiderThanAStringAreReadInPieces) {
    // 30000 pixels make 90000 bytes a row, more than a string may hold: the
    // row is read as string-sized pieces of whole pixels.
    CImg32 wide(30000, 2);
    std::memset(wide.peekData(), 0x80, static_cast<size_t>(wide.GetBytesPerRow()) * 2);
    h.device->DisplayImage(&wide, Rect(0, 0, 300, 2));
    const std::string text = h.Take();
    EXPECT_EQ(text.substr(0, 35), "gsave\n/oneline 65535 string def\n0 0");
    REQUIRE_GHOSTSCRIPT();
    h.Close();
    EXPECT_TRUE(RenderDocument(h.Document(), 36, nullptr));
}
