// Renders documents through Ghostscript, the reference interpreter, and reads
// the picture back. A test that needs it starts with REQUIRE_GHOSTSCRIPT():
// without gs it is skipped with a message, or fails when PSDEVICE_REQUIRE_GS
// is set (as in CI).
#ifndef PSDEVICE_TESTS_GHOSTSCRIPT_H
#define PSDEVICE_TESTS_GHOSTSCRIPT_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

struct Rgb8 {
    unsigned char r, g, b;
    bool operator==(const Rgb8& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A rendered page; pixel (0, 0) is the top left corner.
struct Picture {
    int width = 0;
    int height = 0;
    int dpi = 72;
    std::vector<unsigned char> rgb;

    Rgb8 At(int x, int y) const;
    // The pixel under the page point (x, y) in points, origin at the lower left.
    Rgb8 AtPoint(double x, double y) const;
    // Whether any pixel in the box of points (x0, y0)-(x1, y1) has the colour,
    // within tolerance on each component.
    bool AnyInBox(double x0, double y0, double x1, double y1, Rgb8 colour, int tolerance = 40) const;
};

bool NearColour(Rgb8 a, Rgb8 b, int tolerance = 40);

bool GhostscriptAvailable();

// The longest a render may take: PSDEVICE_GS_TIMEOUT seconds, else
// kGhostscriptSeconds. Generous: the largest test document renders in a few
// seconds, also under the sanitizers.
const int kGhostscriptSeconds = 120;
int GhostscriptSeconds();

// Renders the document with gs at dpi. Fails (with gs's own output) on a
// non-zero exit or any error text, and when gs takes longer than
// GhostscriptSeconds() (the document is then kept in TMPDIR and named).
::testing::AssertionResult RenderDocument(const std::string& document, int dpi, Picture* picture);

#define REQUIRE_GHOSTSCRIPT()                                                                 \
    do {                                                                                      \
        if (!GhostscriptAvailable()) {                                                        \
            if (std::getenv("PSDEVICE_REQUIRE_GS"))                                           \
                FAIL() << "Ghostscript (gs) is required but not installed";                  \
            GTEST_SKIP() << "Ghostscript (gs) not installed: render test skipped";            \
        }                                                                                     \
    } while (0)

std::ostream& operator<<(std::ostream& os, const Rgb8& c);

#endif
