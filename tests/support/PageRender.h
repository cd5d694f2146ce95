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

#endif
