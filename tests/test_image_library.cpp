// The image library: storage layout, resampling by depth (box averages when
// shrinking, nearest pixels when enlarging, a copy at the own size), the
// 1-bit pictures made from it, and ownership of what these return.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <psdevice.h>

namespace {

// The image's bytes, row after row.
std::vector<unsigned char> Bytes(const CImgBase& image) {
    const unsigned char* p = image.peekData();
    const size_t n = static_cast<size_t>(image.GetBytesPerRow()) * image.GetHeight();
    return p ? std::vector<unsigned char>(p, p + n) : std::vector<unsigned char>();
}

template <class Image>
std::unique_ptr<Image> Make(int width, int height, const std::vector<unsigned char>& bytes) {
    auto image = std::make_unique<Image>(width, height);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(image->GetBytesPerRow()) * height);
    std::memcpy(image->peekData(), bytes.data(), bytes.size());
    return image;
}

// Resamples and checks the result's class, depth and size.
template <class Image>
const Image* ResampleTo(Image& image, unsigned width, unsigned height) {
    int bits = 0;
    IImg* result = image.Resample(width, height, &bits);
    const Image* typed = dynamic_cast<const Image*>(result);
    EXPECT_NE(typed, nullptr);
    if (!typed) return nullptr;
    EXPECT_EQ(bits, image.GetBitsPerPixel());
    EXPECT_EQ(typed->GetWidth(), static_cast<int>(width));
    EXPECT_EQ(typed->GetHeight(), static_cast<int>(height));
    return typed;
}

} // namespace

TEST(ImageLibrary, ImagesStartBlankWithTheirRowLayout) {
    struct Case {
        std::unique_ptr<CImgBase> image;
        int bits, bytesPerRow;
    };
    Case cases[] = {
        {std::make_unique<CImg1>(17, 3), 1, 3},
        {std::make_unique<CImg1G4>(8, 3), 1, 1},
        {std::make_unique<CImg8>(5, 3), 8, 5},
        {std::make_unique<CImg32>(5, 3), 32, 20},
    };
    for (const Case& c : cases) {
        const CImgBase& image = *c.image;
        EXPECT_EQ(image.GetBitsPerPixel(), c.bits);
        EXPECT_EQ(image.GetBytesPerRow(), c.bytesPerRow);
        EXPECT_EQ(image.GetMinX(), 0);
        EXPECT_EQ(image.GetMinY(), 0);
        EXPECT_EQ(image.GetMaxX(), image.GetWidth() - 1);
        EXPECT_EQ(image.GetMaxY(), 2);
        EXPECT_EQ(Bytes(image), std::vector<unsigned char>(c.bytesPerRow * 3, 0));
    }
}

TEST(ImageLibrary, ImagesTooLargeToHoldAreEmpty) {
    // Rows longer than an int can count, and storage beyond the library's limit.
    CImg32 wide(INT_MAX, 1);
    CImg1 huge(INT_MAX, INT_MAX);
    CImg8 negative(-4, 3);
    for (const CImgBase* image : {static_cast<const CImgBase*>(&wide),
                                  static_cast<const CImgBase*>(&huge),
                                  static_cast<const CImgBase*>(&negative)}) {
        EXPECT_EQ(image->peekData(), nullptr);
        EXPECT_EQ(image->GetMaxX(), -1);
    }
}

TEST(ImageLibrary, ResampleToTheOwnSizeIsTheSamePicture) {
    // Including the bits past the picture's width at the end of a 1-bit row;
    // nothing is copied.
    auto bitmap = Make<CImg1>(5, 2, {0xff, 0x8c});
    auto fax = Make<CImg1G4>(9, 1, {0xa5, 0x81});
    auto grey = Make<CImg8>(3, 1, {0, 128, 255});
    auto colour = Make<CImg32>(2, 1, {1, 2, 3, 4, 250, 251, 252, 253});
    EXPECT_EQ(ResampleTo(*bitmap, 5, 2), bitmap.get());
    EXPECT_EQ(ResampleTo(*fax, 9, 1), fax.get());
    EXPECT_EQ(ResampleTo(*grey, 3, 1), grey.get());
    EXPECT_EQ(ResampleTo(*colour, 2, 1), colour.get());
    EXPECT_EQ(Bytes(*bitmap), (std::vector<unsigned char>{0xff, 0x8c}));
}

TEST(ImageLibrary, ShrinkingAveragesTheBoxEachPixelCovers) {
    // 1 bit: ink where at least half the box is ink.
    // Boxes of 2 x 2 holding 2, 3, 1 and 0 ink pixels.
    auto bitmap = Make<CImg1>(8, 2, {0b10111000, 0b10010000});
    EXPECT_EQ(Bytes(*ResampleTo(*bitmap, 4, 1)), std::vector<unsigned char>{0b11000000});
    // A 1-pixel line survives halving.
    auto line = Make<CImg1>(4, 4, {0x00, 0xf0, 0x00, 0x00});
    EXPECT_EQ(Bytes(*ResampleTo(*line, 2, 2)), (std::vector<unsigned char>{0xc0, 0x00}));

    auto grey = Make<CImg8>(2, 2, {0, 100, 200, 255});
    EXPECT_EQ(Bytes(*ResampleTo(*grey, 1, 1)), std::vector<unsigned char>{139}); // 555 / 4, rounded
    auto greyRow = Make<CImg8>(3, 1, {30, 60, 90});
    EXPECT_EQ(Bytes(*ResampleTo(*greyRow, 2, 1)), (std::vector<unsigned char>{45, 75}));

    auto colour = Make<CImg32>(2, 1, {10, 20, 30, 0, 20, 40, 61, 255});
    EXPECT_EQ(Bytes(*ResampleTo(*colour, 1, 1)), (std::vector<unsigned char>{15, 30, 46, 128}));
}

TEST(ImageLibrary, EnlargingRepeatsTheNearestPixel) {
    auto bitmap = Make<CImg1>(2, 2, {0x80, 0x40}); // a diagonal, top left to bottom right
    EXPECT_EQ(Bytes(*ResampleTo(*bitmap, 4, 4)),
              (std::vector<unsigned char>{0xc0, 0xc0, 0x30, 0x30}));
    auto fax = Make<CImg1G4>(1, 1, {0x80});
    EXPECT_EQ(Bytes(*ResampleTo(*fax, 10, 1)), (std::vector<unsigned char>{0xff, 0xc0}));

    auto grey = Make<CImg8>(2, 1, {10, 20});
    EXPECT_EQ(Bytes(*ResampleTo(*grey, 3, 2)),
              (std::vector<unsigned char>{10, 20, 20, 10, 20, 20}));

    auto colour = Make<CImg32>(1, 2, {1, 2, 3, 4, 5, 6, 7, 8}); // top pixel, bottom pixel
    EXPECT_EQ(Bytes(*ResampleTo(*colour, 2, 3)),
              (std::vector<unsigned char>{1, 2, 3, 4, 1, 2, 3, 4, //
                                          5, 6, 7, 8, 5, 6, 7, 8, //
                                          5, 6, 7, 8, 5, 6, 7, 8}));
}

TEST(ImageLibrary, ResampleYieldsNullForNoSizeOrNoRoom) {
    auto bitmap = Make<CImg1>(2, 2, {0x80, 0x40});
    int bits = 99;
    EXPECT_EQ(bitmap->Resample(0, 5, &bits), nullptr);
    EXPECT_EQ(bitmap->Resample(5, 0, &bits), nullptr);
    // 2^31 x 2^31 pixels: refused before anything is allocated.
    EXPECT_EQ(bitmap->Resample(1u << 31, 1u << 31, &bits), nullptr);
    EXPECT_EQ(bitmap->Resample(100000, 100000, &bits), nullptr); // 1.25 GB
    EXPECT_EQ(bits, 99);
    CImg32 empty(0, 0);
    EXPECT_EQ(empty.Resample(4, 4, nullptr), nullptr);
    // The depth is optional.
    EXPECT_NE(bitmap->Resample(3, 3, nullptr), nullptr);
}

TEST(ImageLibrary, AsBitmapMarksPixelsBelowHalfIntensity) {
    auto grey = Make<CImg8>(4, 1, {0, 127, 128, 255});
    const CImg1* fromGrey = grey->AsBitmap(grey.get());
    ASSERT_NE(fromGrey, nullptr);
    EXPECT_EQ(Bytes(*fromGrey), std::vector<unsigned char>{0b11000000});

    // Colour by the mean of its components: red is dark, a mean of 127.67 is light.
    auto colour = Make<CImg32>(5, 1, {0,   0,   0,   255, // black
                                      255, 0,   0,   0,   // red
                                      127, 128, 127, 0,   // mean 127.33
                                      128, 128, 127, 0,   // mean 127.67
                                      255, 255, 255, 0}); // white
    const CImg1* fromColour = colour->AsBitmap(colour.get());
    ASSERT_NE(fromColour, nullptr);
    EXPECT_EQ(Bytes(*fromColour), std::vector<unsigned char>{0b11100000});

    // A 1-bit picture keeps its bits, in a bitmap of its own.
    auto fax = Make<CImg1G4>(10, 2, {0xa5, 0xc0, 0x01, 0x40});
    const CImg1* fromFax = fax->AsBitmap(fax.get());
    ASSERT_NE(fromFax, nullptr);
    EXPECT_EQ(fromFax->GetWidth(), 10);
    EXPECT_EQ(Bytes(*fromFax), Bytes(*fax));
}

TEST(ImageLibrary, AsBitmapReturnsAnImagesOwnBitmapAndCopiesAnothers) {
    // Drawing a bitmap at its own size costs no copy of it.
    auto bitmap = Make<CImg1>(10, 2, {0xa5, 0xc0, 0x01, 0x40});
    EXPECT_EQ(bitmap->AsBitmap(bitmap->Resample(10, 2, nullptr)), bitmap.get());
    IImg* larger = bitmap->Resample(20, 4, nullptr);
    EXPECT_EQ(bitmap->AsBitmap(larger), larger);
    // Another image's bitmap is copied: it may go before this image does.
    auto other = Make<CImg1>(10, 2, {0x12, 0x40, 0x34, 0x00});
    CImg1* copy = bitmap->AsBitmap(other.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, other.get());
    other.reset();
    EXPECT_EQ(Bytes(*copy), (std::vector<unsigned char>{0x12, 0x40, 0x34, 0x00}));
}

TEST(ImageLibrary, AsBitmapOfAResampledImageIsThePictureAtThatSize) {
    auto grey = Make<CImg8>(2, 2, {0, 255, 255, 0});
    CImg1* bitmap = grey->AsBitmap(grey->Resample(4, 2, nullptr));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 4);
    EXPECT_EQ(Bytes(*bitmap), (std::vector<unsigned char>{0xc0, 0x30}));
}

TEST(ImageLibrary, AsBitmapYieldsNullWithoutAPictureOfThisLibrary) {
    struct Foreign : IImg {
        int GetBitsPerPixel() const override { return 8; }
        int GetMinX() const override { return 0; }
        int GetMinY() const override { return 0; }
        int GetMaxX() const override { return 0; }
        int GetMaxY() const override { return 0; }
        IImg* Resample(unsigned, unsigned, int*) override { return nullptr; }
        CImg1* AsBitmap(IImg*) override { return nullptr; }
    } foreign;
    CImg1 bitmap(8, 8);
    CImg8 empty(0, 4);
    EXPECT_EQ(bitmap.AsBitmap(nullptr), nullptr);
    EXPECT_EQ(bitmap.AsBitmap(&foreign), nullptr);
    EXPECT_EQ(bitmap.AsBitmap(&empty), nullptr);
}

TEST(ImageLibrary, ResultsStayValidUntilTheImageGoes) {
    // Every result is distinct and alive until its owner is destroyed; the
    // sanitizer build reports a leak or a use after free.
    auto colour = Make<CImg32>(2, 2, {0, 0, 0, 0, 255, 255, 255, 0, 255, 255, 255, 0, 0, 0, 0, 0});
    IImg* first = colour->Resample(4, 4, nullptr);
    IImg* second = colour->Resample(4, 4, nullptr);
    CImg1* bitmap = colour->AsBitmap(first);
    ASSERT_TRUE(first && second && bitmap);
    EXPECT_NE(first, second);
    EXPECT_EQ(Bytes(*dynamic_cast<CImgBase*>(first)), Bytes(*dynamic_cast<CImgBase*>(second)));
    EXPECT_EQ(Bytes(*bitmap), (std::vector<unsigned char>{0xc0, 0xc0, 0x30, 0x30}));
}
