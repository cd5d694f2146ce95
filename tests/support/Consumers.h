// The programs people hand an EPS figure to, each as a check: Ghostscript
// without -q, ps2pdf -dEPSCrop, Ghostscript's bbox device, epstool, Pillow,
// a PostScript page that embeds the figure the usual way, and pdftotext.
// A test that needs them starts with REQUIRE_CONSUMERS(): without them it is
// skipped with a message, or fails when PSDEVICE_REQUIRE_GS is set (as in CI).
#ifndef PSDEVICE_TESTS_CONSUMERS_H
#define PSDEVICE_TESTS_CONSUMERS_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The box a document's header declares.
struct DeclaredBox {
    bool found = false;   // both lines present, with numbers
    int llx = 0, lly = 0, urx = 0, ury = 0;
    double hiLlx = 0, hiLly = 0, hiUrx = 0, hiUry = 0;
};
DeclaredBox ReadDeclaredBox(const std::string& document);

// Sides of the box, for the checks that hold only where lines or images are
// the outermost ink.
enum Side : unsigned { kLeft = 1, kBottom = 2, kRight = 4, kTop = 8, kAllSides = 15 };

// Whether every program the consumer checks run is installed; missing names
// the first one that is not.
bool ConsumersAvailable(std::string* missing);
bool PdftotextAvailable();

// Each check takes the path of a document written to a file.
// Ghostscript, without -q: exit 0 and no error text.
::testing::AssertionResult GhostscriptTakesIt(const std::string& path);
// ps2pdf -dEPSCrop: one page the size of the declared hi-res box, within 1 pt.
// The PDF is left at pdfPath when one is given.
::testing::AssertionResult CroppedPdfHasBoxSize(const std::string& path,
                                                const std::string& pdfPath = "");
// Ghostscript's bbox device: all ink inside the declared box (and the hi-res
// box, where croppers cut), and on the
// tight sides the declared box at most 1 pt beyond the ink.
::testing::AssertionResult InkWithinBox(const std::string& path, unsigned tightSides);
// epstool --test-eps passes.
::testing::AssertionResult EpstoolPasses(const std::string& path);
// Pillow opens and loads it at the box's size (one pixel a point).
::testing::AssertionResult PillowOpensAtBoxSize(const std::string& path);
// A PostScript page that draws, embeds the figure between BeginEPSF and
// EndEPSF, and draws again: outside the figure's place the page is what it
// is without the figure, and the figure looks the same whether or not the
// page has redefined moveto, lineto and stroke first.
::testing::AssertionResult HostPageKeepsItsDrawing(const std::string& path);
// The text pdftotext reads from a PDF, layout kept.
std::string PdfText(const std::string& pdfPath);

// Every check above but the bbox device's, which the caller runs with the
// sides it knows to be tight.
::testing::AssertionResult EveryConsumerTakesIt(const std::string& path);

#define REQUIRE_CONSUMERS()                                                                   \
    do {                                                                                      \
        std::string missing_;                                                                 \
        if (!ConsumersAvailable(&missing_)) {                                                 \
            if (std::getenv("PSDEVICE_REQUIRE_GS"))                                           \
                FAIL() << missing_ << " is required but not installed";                       \
            GTEST_SKIP() << missing_ << " not installed: consumer test skipped";              \
        }                                                                                     \
    } while (0)

#endif
