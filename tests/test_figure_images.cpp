// Images in figure documents: samples deflated and written as ASCII85 text,
// bitmaps as their tiles compressed the same way. A figure's image must look,
// through Ghostscript, exactly as the page document's hexadecimal one does;
// it must survive conversion to PDF; it raises the figure's language level
// to 3; and no image a host can hand over makes the figure invalid.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/DocumentCheck.h"
#include "support/Ghostscript.h"
#include "support/Harness.h"

namespace {

const int kPage = 0;
const int kFigure = 1;

ColorValue kRed(255, 0, 0);
ColorValue kBlue(0, 0, 255);

IntRectT Rect(int x, int y, int w, int h) {
    return IntRectT{{{x, y}, {x, y + h - 1}, {x + w - 1, y + h - 1}, {x + w - 1, y}}};
}

// A fixed-seed generator, so every run sees the same pictures.
struct Random {
    std::uint64_t state;
    unsigned Next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(state >> 33);
    }
};

// Ramps, hard edges and noise.
std::unique_ptr<CImg32> Photo(int w, int h, unsigned seed) {
    auto image = std::make_unique<CImg32>(w, h);
    Random rnd{seed};
    unsigned char* p = image->peekData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 4) {
            p[0] = static_cast<unsigned char>(x * 255 / w);
            p[1] = static_cast<unsigned char>((x / 3 + y / 4) % 2 ? 200 : 40);
            p[2] = static_cast<unsigned char>(rnd.Next());
            p[3] = static_cast<unsigned char>(rnd.Next()); // never written
        }
    return image;
}

// Red, green, blue and black quarters, red at the top left.
std::unique_ptr<CImg32> Quarters() {
    auto image = std::make_unique<CImg32>(2, 2);
    const unsigned char bytes[] = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0};
    std::memcpy(image->peekData(), bytes, sizeof bytes);
    return image;
}

// A few discs on a blank field, and noise along one edge.
std::unique_ptr<CImg1> Sparse(int w, int h, unsigned seed) {
    auto bitmap = std::make_unique<CImg1>(w, h);
    Random rnd{seed};
    unsigned char* bits = bitmap->peekData();
    const int rowBytes = bitmap->GetBytesPerRow();
    for (int disc = 0; disc < 4; ++disc) {
        const int r = 3 + static_cast<int>(rnd.Next() % 10);
        const int cx = static_cast<int>(rnd.Next() % w), cy = static_cast<int>(rnd.Next() % h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    bits[y * rowBytes + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
    for (int y = 0; y < h; ++y) bits[y * rowBytes] ^= static_cast<unsigned char>(rnd.Next());
    return bitmap;
}

// One device pixel a point, so a render at 72 dpi has a pixel for each.
void OnePointAPixel(Harness& h, int kind) {
    h.profile.mmPerPixel = 25.4 / 72;
    h.profile.documentKind = kind;
}

// The same drawing as a page and as a figure, closed; the documents.
struct Pair {
    std::string page, figure;
};
Pair Draw(const std::function<void(Harness&)>& draw) {
    Pair pair;
    for (int kind : {kPage, kFigure}) {
        Harness h;
        OnePointAPixel(h, kind);
        h.Open();
        draw(h);
        EXPECT_EQ(h.Close(), 1);
        (kind == kPage ? pair.page : pair.figure) = h.Document();
    }
    return pair;
}

// Both documents rendered at dpi agree on every pixel of the box (in points
// from the lower left corner of the page, where both put the drawing).
void ExpectSameRender(const Pair& pair, int dpi, int x0, int y0, int x1, int y1) {
    ASSERT_NE(pair.figure.find("/FlateDecode filter"), std::string::npos) << "nothing compressed";
    Picture page, figure;
    ASSERT_TRUE(RenderDocument(pair.page, dpi, &page));
    ASSERT_TRUE(RenderDocument(pair.figure, dpi, &figure));
    int differ = 0, inked = 0;
    const double k = dpi / 72.0;
    for (int py = static_cast<int>(y0 * k); py < static_cast<int>(y1 * k); ++py)
        for (int px = static_cast<int>(x0 * k); px < static_cast<int>(x1 * k); ++px) {
            const Rgb8 a = page.At(px, page.height - 1 - py);
            const Rgb8 b = figure.At(px, figure.height - 1 - py);
            if (!(a == Rgb8{255, 255, 255})) ++inked;
            if (!(a == b) && ++differ <= 3)
                ADD_FAILURE() << "at (" << px << ", " << py << ") from the lower left: page " << a
                              << ", figure " << b;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inked, 0) << "nothing drawn in the box compared";
}

bool Contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

} // namespace

// ---- What a figure writes ----

TEST(FigureImages, ColourImageIsDeflatedAsciiText) {
    const Pair pair = Draw([](Harness& h) {
        auto image = Photo(40, 30, 1);
        h.device->DisplayImage(image.get(), Rect(100, 100, 40, 30));
    });
    const std::string hex = "{currentfile oneline readhexstring pop}";
    EXPECT_TRUE(Contains(pair.page, hex)) << "a page keeps its hexadecimal samples";
    EXPECT_FALSE(Contains(pair.page, "FlateDecode"));
    EXPECT_TRUE(Contains(pair.figure, "/ASCII85Decode filter")) << pair.figure;
    EXPECT_TRUE(Contains(pair.figure, "/FlateDecode filter")) << pair.figure;
    EXPECT_TRUE(Contains(pair.figure, "/Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns 40"));
    EXPECT_FALSE(Contains(pair.figure, hex));
    EXPECT_TRUE(Contains(pair.figure, "~>\n"));
}

// The header, written before any image, states the level at the close.
TEST(FigureImages, LanguageLevelIsThreeOnlyWithCompressedImages) {
    const std::string level2 = "\n%%LanguageLevel: 2\n", level3 = "\n%%LanguageLevel: 3\n";
    const Pair without = Draw([](Harness& h) {
        IntPtT points[] = {{10, 10}, {100, 100}};
        h.device->Polyline(points, 2);
        // A bitmap without ink and a colour image that is not drawn use no filter.
        CImg1 blank(64, 64);
        h.device->DisplayImage(&blank, Rect(0, 0, 64, 64));
        CImg32 none(0, 0);
        h.device->DisplayImage(&none, Rect(0, 0, 10, 10));
    });
    EXPECT_FALSE(Contains(without.figure, "FlateDecode"));
    EXPECT_TRUE(Contains(without.figure, level2));
    EXPECT_FALSE(Contains(without.figure, level3));
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "colour image" : "bitmap");
        Harness h;
        h.profile.documentKind = kFigure;
        h.Open();
        auto image = Photo(8, 8, 2);
        auto bitmap = Sparse(64, 64, 3);
        if (which == 0)
            h.device->DisplayImage(image.get(), Rect(0, 0, 8, 8));
        else
            h.device->DisplayImage(bitmap.get(), Rect(0, 0, 64, 64));
        EXPECT_EQ(h.ps->languageLevel, 3);
        h.Close();
        EXPECT_TRUE(Contains(h.Document(), "FlateDecode"));
        EXPECT_TRUE(Contains(h.Document(), level3));
        EXPECT_FALSE(Contains(h.Document(), level2));
    }
}

// Through a pipe a figure's header cannot be amended at the close, so its
// images are written as in a page and the level it states (2) stays true.
TEST(FigureImages, APipedFigureWritesItsImagesAsAPageDoes) {
    TempPath out;
    Harness h;
    h.profile.documentKind = kFigure;
    h.OutputTo("|cat > " + out.str(), 2);
    h.Open();
    auto image = Photo(8, 8, 14);
    h.device->DisplayImage(image.get(), Rect(0, 0, 8, 8));
    auto bitmap = Sparse(64, 64, 15);
    h.device->DisplayImage(bitmap.get(), Rect(0, 0, 64, 64));
    EXPECT_EQ(h.ps->languageLevel, 2);
    ASSERT_EQ(h.Close(), 1);
    const std::string document = ReadFile(out.str());
    EXPECT_NE(document.find("\n%%LanguageLevel: 2\n"), std::string::npos);
    EXPECT_NE(document.find("{currentfile oneline readhexstring pop}"), std::string::npos);
    EXPECT_NE(document.find(" T\n"), std::string::npos);
    EXPECT_EQ(document.find("FlateDecode"), std::string::npos);
}

// Document-structure readers take a line that begins with '%' for a comment
// ("%%EOF" ends the document for some), so no line of the data may.
TEST(FigureImages, NoDataLineLooksLikeAComment) {
    Harness h;
    h.profile.documentKind = kFigure;
    h.Open();
    auto image = Photo(300, 200, 4);
    h.device->DisplayImage(image.get(), Rect(0, 0, 300, 200));
    const std::string body = h.Take();
    const size_t from = body.find("exec\n"), to = body.find("~>");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    int lines = 0;
    for (size_t at = from + 5; at < to; at = body.find('\n', at) + 1) {
        ++lines;
        EXPECT_NE(body[at], '%') << body.substr(at, 20);
    }
    EXPECT_GT(lines, 1000);
}

// The fuzz targets' document check passes over the encoded data (whose text
// holds parentheses, braces and '%' that are no PostScript), but not over
// data that never end.
TEST(FigureImages, TheDocumentCheckSkipsEncodedDataThatEnd) {
    Harness h;
    h.profile.documentKind = kFigure;
    h.Open();
    auto image = Photo(64, 64, 12);
    h.device->DisplayImage(image.get(), Rect(0, 0, 64, 64));
    h.gc.GetLineContext()->SetColor(&kRed);
    h.Apply();
    auto bitmap = Sparse(64, 64, 13);
    h.device->DisplayImage(bitmap.get(), Rect(0, 0, 64, 64));
    ASSERT_EQ(h.Close(), 1);
    const std::string document = h.Document();
    EXPECT_EQ(devicecalls::CheckDocument(document), "");
    std::string endless = document;
    endless.erase(endless.rfind("~>"), 2);
    EXPECT_NE(devicecalls::CheckDocument(endless).find("never end"), std::string::npos);
}

// ---- Renders: the figure's image as the page's ----

TEST(FigureImagesRendered, ColourImagesMatchThePageDocument) {
    REQUIRE_GHOSTSCRIPT();
    const Pair pair = Draw([](Harness& h) {
        // Quarters enlarged, one in each quarter of the window around (300, 300).
        auto quarters = Quarters();
        h.device->DisplayImage(quarters.get(), Rect(200, 320, 80, 80));
        h.device->DisplayImage(quarters.get(), Rect(320, 320, 60, 90)); // fitted: 60 x 60
        h.device->DisplayImage(quarters.get(), Rect(200, 200, 90, 90));
        // A noisy picture at its own size, one enlarged, one squeezed by the PostScript scale.
        auto photo = Photo(37, 23, 5);
        h.device->DisplayImage(photo.get(), Rect(320, 250, 37, 23));
        h.device->DisplayImage(photo.get(), Rect(320, 150, 111, 69));
        h.device->DisplayImage(photo.get(), Rect(450, 150, 18, 12));
    });
    ExpectSameRender(pair, 72, 150, 120, 520, 460);
    ExpectSameRender(pair, 101, 150, 120, 520, 460); // device pixels astride render pixels
}

TEST(FigureImagesRendered, BitmapsMatchThePageDocumentInTheLineColour) {
    REQUIRE_GHOSTSCRIPT();
    const Pair pair = Draw([](Harness& h) {
        h.gc.GetLineContext()->SetColor(&kRed);
        h.gc.GetFillContext()->SetColor(&kBlue);
        h.Apply();
        // More than one band and tile, at its own size, enlarged and shrunk.
        auto bitmap = Sparse(150, 140, 6);
        h.device->DisplayImage(bitmap.get(), Rect(20, 20, 150, 140));
        h.device->DisplayImage(bitmap.get(), Rect(200, 20, 300, 280));
        h.device->DisplayImage(bitmap.get(), Rect(20, 200, 75, 70));
    });
    ExpectSameRender(pair, 72, 10, 10, 520, 320);
    Picture figure;
    ASSERT_TRUE(RenderDocument(pair.figure, 72, &figure));
    EXPECT_TRUE(figure.AnyInBox(20, 20, 170, 160, Rgb8{255, 0, 0}, 0));
    EXPECT_FALSE(figure.AnyInBox(10, 10, 520, 320, Rgb8{0, 0, 255}, 100));
}

TEST(FigureImagesRendered, ImagesCutByAClipMatchThePageDocument) {
    REQUIRE_GHOSTSCRIPT();
    const Pair pair = Draw([](Harness& h) {
        h.gc.GetLineContext()->SetColor(&kBlue);
        h.Apply();
        IntRectT clip = Rect(60, 60, 100, 70);
        h.device->SetClipRect(&clip);
        auto photo = Photo(50, 50, 7);
        h.device->DisplayImage(photo.get(), Rect(40, 40, 100, 100));
        auto bitmap = Sparse(80, 80, 8);
        h.device->DisplayImage(bitmap.get(), Rect(100, 90, 80, 80));
        h.device->SetClipRect(nullptr);
        // After the clip, the whole of an image again.
        h.device->DisplayImage(photo.get(), Rect(200, 40, 50, 50));
    });
    ExpectSameRender(pair, 72, 30, 30, 260, 180);
}

// The figure converted to PDF (as a word processor or a PDF workflow does)
// opens in a PDF renderer, the image where it belongs.
TEST(FigureImagesRendered, PdfOfAFigureOpensInPdftoppm) {
    REQUIRE_GHOSTSCRIPT();
    if (std::system("pdftoppm -v > /dev/null 2>&1") != 0) {
        if (std::getenv("PSDEVICE_REQUIRE_GS")) FAIL() << "pdftoppm (poppler-utils) is required";
        GTEST_SKIP() << "pdftoppm (poppler-utils) not installed";
    }
    Harness h;
    OnePointAPixel(h, kFigure);
    h.Open();
    auto quarters = Quarters();
    h.device->DisplayImage(quarters.get(), Rect(100, 100, 100, 100));
    h.gc.GetLineContext()->SetColor(&kBlue);
    h.Apply();
    auto bitmap = Sparse(64, 64, 9);
    h.device->DisplayImage(bitmap.get(), Rect(220, 100, 64, 64));
    ASSERT_EQ(h.Close(), 1);
    TempPath eps(".eps"), pdf(".pdf"), ppm(".ppm");
    {
        std::ofstream out(eps.str(), std::ios::binary);
        out << h.Document();
    }
    const std::string stem = ppm.str().substr(0, ppm.str().size() - 4); // pdftoppm adds .ppm
    const std::string convert = "timeout 120 ps2pdf -dEPSCrop " + eps.str() + " " + pdf.str();
    ASSERT_EQ(std::system(convert.c_str()), 0);
    const std::string open = "timeout 120 pdftoppm -r 72 -singlefile " + pdf.str() + " " + stem;
    ASSERT_EQ(std::system(open.c_str()), 0);
    // The page holds the quarters' red and the bitmap's blue.
    std::istringstream picture(ReadFile(ppm.str()));
    std::string magic;
    int width = 0, height = 0, most = 0;
    picture >> magic >> width >> height >> most;
    picture.get();
    ASSERT_EQ(magic, "P6") << "pdftoppm wrote no picture";
    ASSERT_GT(width * height, 0);
    bool red = false, blue = false;
    for (int i = 0; i < width * height; ++i) {
        const int r = picture.get(), g = picture.get(), b = picture.get();
        red = red || (r > 230 && g < 25 && b < 25);
        blue = blue || (r < 25 && g < 25 && b > 230);
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
}

// ---- Hostile images ----

// Figures with images of every shape a host can hand over: empty and
// one-pixel images, bitmaps blank and full, noise, targets of no size, of
// negative size, enlarged a hundredfold, far off the page, cut by clips.
// Every document passes the document check and renders.
TEST(FigureImagesRendered, ImagesOfAnyShapeMakeValidFigures) {
    REQUIRE_GHOSTSCRIPT();
    Random rnd{2026};
    auto pick = [&rnd](int n) { return static_cast<int>(rnd.Next() % static_cast<unsigned>(n)); };
    int compressed = 0;
    for (int run = 0; run < 16; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Harness h;
        h.profile.documentKind = kFigure;
        h.Open();
        h.gc.GetLineContext()->SetColor(&kRed);
        h.Apply();
        for (int call = 0; call < 6; ++call) {
            const int w = pick(70) - 2, hgt = pick(70) - 2;
            std::unique_ptr<IImg> image;
            unsigned char* data = nullptr;
            size_t bytes = 0;
            if (pick(2)) {
                auto c = std::make_unique<CImg32>(w, hgt);
                data = c->peekData();
                bytes = static_cast<size_t>(c->GetBytesPerRow()) * c->GetHeight();
                image = std::move(c);
            } else {
                auto b = std::make_unique<CImg1>(w, hgt);
                data = b->peekData();
                bytes = static_cast<size_t>(b->GetBytesPerRow()) * b->GetHeight();
                image = std::move(b);
            }
            const int fill = pick(3); // noise, all set, all clear
            for (size_t i = 0; data && i < bytes; ++i)
                data[i] = fill == 0 ? static_cast<unsigned char>(rnd.Next()) : fill == 1 ? 0xff : 0;
            static const int kExtents[] = {0, 1, -1, 7, 64, 333, 3000};
            static const int kCorners[] = {0, 10, 500, -40, -20000000, 2000000000};
            const int tw = kExtents[pick(7)], th = kExtents[pick(7)];
            IntRectT target = Rect(kCorners[pick(6)], kCorners[pick(6)], tw, th);
            if (pick(5) == 0) {
                IntRectT clip = Rect(pick(400), pick(400), pick(300) + 1, pick(300) + 1);
                h.device->SetClipRect(&clip);
            }
            h.device->DisplayImage(image.get(), target);
            if (pick(4) == 0) h.device->SetClipRect(nullptr);
        }
        ASSERT_EQ(h.Close(), 1);
        const std::string document = h.Document();
        if (document.find("/FlateDecode filter") != std::string::npos) ++compressed;
        EXPECT_EQ(devicecalls::CheckDocument(document), "");
        EXPECT_TRUE(RenderDocument(document, 36, nullptr));
    }
    EXPECT_GE(compressed, 12);
}
