// Ends a harness's document and renders the whole page, for tests that look
// at where and in which colour the device painted.
#ifndef PSDEVICE_TESTS_PAGERENDER_H
#define PSDEVICE_TESTS_PAGERENDER_H

#include <gtest/gtest.h>

#include "support/Ghostscript.h"
#include "support/Harness.h"

// At 72 dpi one picture pixel is one point, so Picture::AtPoint takes the
// page position that the document's scale gives a device pixel.
inline Picture CloseAndRender(Harness& h) {
    Picture picture;
    EXPECT_EQ(h.Close(), 1);
    EXPECT_TRUE(RenderDocument(h.Document(), 72, &picture));
    return picture;
}

// A page on which one device pixel is one point: draw through h, then
// Render() and look at the picture with ExpectAt.
class RenderedPage : public ::testing::Test {
protected:
    void SetUp() override {
        h.profile.mmPerPixel = 25.4 / 72;
        h.Open();
    }
    void Render() { picture = CloseAndRender(h); }
    void ExpectAt(double x, double y, Rgb8 colour) const {
        EXPECT_TRUE(NearColour(picture.AtPoint(x, y), colour))
            << "at (" << x << ", " << y << "): " << picture.AtPoint(x, y);
    }

    Harness h;
    Picture picture;
    const Rgb8 kRedPx{255, 0, 0}, kGreenPx{0, 255, 0}, kBluePx{0, 0, 255};
    const Rgb8 kBlackPx{0, 0, 0}, kWhitePx{255, 255, 255};
};

#endif
