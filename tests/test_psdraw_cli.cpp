// The psdraw program as people run it: its arguments, exit statuses and
// messages, the output it leaves (or leaves alone), the pipe and the preview.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "psdraw/ImageFiles.h"
#include "PsdrawRun.h"
#include "support/Ghostscript.h"
#include "support/Harness.h"


// Both options exit 0 and write to standard output; after --version, standard error is empty.
TEST_F(PsdrawRun, HelpAndVersionPrintAndSucceed) {
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_NE(stdout_.find("  psdraw SCENE -o OUT.eps [--page] [--png PREVIEW.png [--dpi N]]\n"),
              std::string::npos);
    EXPECT_EQ(Run("--version"), 0);
    EXPECT_EQ(stdout_, "psdraw 1.0.0\n");
    EXPECT_EQ(stderr_, "");
}

TEST_F(PsdrawRun, WrongArgumentsExitWithTwoAndSayWhy) {
    Write("s.scene", kScene);
    Write("big.scene", "window 2800 2800\n");
    const struct {
        const char* args;
        const char* firstLine;
    } cases[] = {
        {"", "psdraw: no scene given"},
        {"s.scene", "psdraw: give either -o OUT.eps or --pipe COMMAND"},
        {"s.scene -o a.eps --pipe cat", "psdraw: give either -o OUT.eps or --pipe COMMAND"},
        {"s.scene t.scene -o a.eps", "psdraw: only one scene can be drawn at a time"},
        {"s.scene -o a.eps --frob", "psdraw: unknown option '--frob'"},
        {"s.scene -o", "psdraw: -o needs a value"},
        {"s.scene -o a.eps --dpi 100", "psdraw: --dpi goes with --png"},
        {"s.scene -o a.eps --png a.png --dpi 0",
         "psdraw: --dpi must be a whole number from 1 to 1200, got '0'"},
        {"s.scene --pipe cat --png a.png", "psdraw: --png needs the document in a file (-o)"},
        {"big.scene -o a.eps --png a.png --dpi 1200",
         "psdraw: --png: the preview would be 33071 x 33071 pixels; a lower --dpi makes it "
         "smaller"},
        {"s.scene -o a.eps --png=a.eps",
         "psdraw: the preview and the document need different names"},
    };
    // Each usage error must exit 2, and only the first line of standard error is compared.
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), 2) << c.args;
        EXPECT_EQ(stderr_.substr(0, stderr_.find('\n')), c.firstLine) << c.args;
    }
    // Only the two scenes remain, so no usage error creates an output or a preview, not even a.eps
    // or a.png.
    EXPECT_EQ(Files(), (std::vector<std::string>{"big.scene", "s.scene"}));
}

TEST_F(PsdrawRun, AFailingSceneLeavesAnExistingOutputUntouched) {
    Write("out.eps", "an earlier document\n");
    // The misspelt command is on the third line, counting the comment and the blank line, which
    // the message's 3 reflects.
    Write("bad.scene", "# three lines\n\npolyine 1 2 3 4\n");
    EXPECT_EQ(Run("bad.scene -o out.eps"), 2);
    EXPECT_EQ(stderr_, "bad.scene:3: unknown command 'polyine'\n");

    Write("image.scene", "circle 5 5 5\nimage 0 0 0 0 nope.png\n");
    // An image that cannot be read exits 1, unlike a scene error, which exits 2.
    EXPECT_EQ(Run("image.scene -o out.eps"), 1);
    EXPECT_EQ(stderr_, "image.scene:2: cannot read image 'nope.png': No such file or directory\n");

    // Neither failure touched the earlier out.eps, and no temporary file was left.
    EXPECT_EQ(ReadFile(Path("out.eps")), "an earlier document\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"bad.scene", "image.scene", "out.eps"}));
}

TEST_F(PsdrawRun, AnOutputThatCannotBeWrittenExitsWithOne) {
    Write("s.scene", kScene);
    EXPECT_EQ(Run("s.scene -o no/such/folder/out.eps"), 1);
    EXPECT_EQ(stderr_, "psdraw: cannot write no/such/folder/out.eps: No such file or directory\n");
    // A command that exits 3 makes psdraw fail with 1, even though the command read the whole
    // document.
    EXPECT_EQ(Run("s.scene --pipe 'cat > /dev/null; exit 3'"), 1);
    EXPECT_EQ(stderr_, "psdraw: the command 'cat > /dev/null; exit 3' failed\n");
    EXPECT_EQ(Run("missing.scene -o out.eps"), 1);
    EXPECT_EQ(stderr_, "psdraw: cannot read missing.scene: No such file or directory\n");
    // Nothing but the scene is left, not even a partial output.
    EXPECT_EQ(Files(), std::vector<std::string>{"s.scene"});
}

TEST_F(PsdrawRun, ThePipeGivesTheSameDocumentAsTheFile) {
    Write("s.scene", kScene);
    ASSERT_EQ(Run("s.scene --page -o file.eps"), 0) << stderr_;
    EXPECT_EQ(stdout_, "");
    ASSERT_EQ(Run("s.scene --page --pipe 'cat > piped.eps'"), 0) << stderr_;
    const std::string document = ReadFile(Path("file.eps"));
    // --page gives the EPSF-2.0 header.
    EXPECT_EQ(document.compare(0, 24, "%!PS-Adobe-2.0 EPSF-2.0\n"), 0);
    EXPECT_EQ(ReadFile(Path("piped.eps")), document);
    // Standard input stands for the scene file, with images found from here.
    ASSERT_EQ(Run("- --page -o stdin.eps", "< s.scene"), 0) << stderr_;
    EXPECT_EQ(ReadFile(Path("stdin.eps")), document);
}

// A figure unless asked otherwise. Through a pipe its header states the
// window's box, since a pipe cannot be rewound to state the ink's; all else
// is the same.
TEST_F(PsdrawRun, AFigureUnlessAPageIsAskedFor) {
    Write("s.scene", kScene);
    Write("page.scene", std::string("document page\n") + kScene);
    ASSERT_EQ(Run("s.scene -o figure.eps"), 0) << stderr_;
    ASSERT_EQ(Run("s.scene --pipe 'cat > piped.eps'"), 0) << stderr_;
    ASSERT_EQ(Run("page.scene -o page.eps"), 0) << stderr_;
    const std::string figure = ReadFile(Path("figure.eps"));
    std::string piped = ReadFile(Path("piped.eps"));
    EXPECT_EQ(figure.compare(0, 24, "%!PS-Adobe-3.0 EPSF-3.0\n"), 0);
    // A scene that begins "document page" gives the same EPSF-2.0 header as --page.
    EXPECT_EQ(ReadFile(Path("page.eps")).compare(0, 24, "%!PS-Adobe-2.0 EPSF-2.0\n"), 0);
    // Equal sizes let one offset, that of %%LanguageLevel, split both documents: the header lines
    // before it differ, and everything after must match byte for byte.
    ASSERT_EQ(piped.size(), figure.size());
    const size_t lines = figure.find("%%LanguageLevel");
    EXPECT_NE(piped.substr(0, lines), figure.substr(0, lines));
    EXPECT_EQ(piped.substr(lines), figure.substr(lines));
}

TEST_F(PsdrawRun, ImagesAreFoundBesideTheScene) {
    Write("art/mark.pbm", "P1 8 2\n11111111\n10000001\n");
    // The second line names the same image in quotes, with a 0 0 size.
    Write("art/s.scene", "image 10 10 8 2 mark.pbm\nimage 30 10 0 0 \"mark.pbm\"\n");
    EXPECT_EQ(Run("art/s.scene -o out.eps"), 0) << stderr_;
    // From inside art the scene is named plainly; both runs must find mark.pbm.
    EXPECT_EQ(Run("s.scene -o out.eps", "cd art &&"), 0) << stderr_;
}

TEST_F(PsdrawRun, APreviewNeedsGhostscriptAndSaysSo) {
    Write("s.scene", kScene);
    // With PATH pointing nowhere, gs cannot be found; the run fails with 1 and, as the file check
    // shows, not even out.eps is written.
    EXPECT_EQ(Run("s.scene -o out.eps --png out.png", "PATH=/nonexistent"), 1);
    EXPECT_EQ(stderr_, "psdraw: --png needs Ghostscript (gs), which is not installed "
                       "(Debian: apt-get install ghostscript)\n");
    EXPECT_EQ(Files(), std::vector<std::string>{"s.scene"});
}

TEST_F(PsdrawRun, TheShowcaseRendersInGhostscriptWithoutError) {
    REQUIRE_GHOSTSCRIPT();
    const std::string showcase = PSDRAW_SOURCE_DIR "/examples/showcase.scene";
    ASSERT_EQ(Run("'" + showcase + "' -o showcase.eps --png showcase.png --dpi 40"), 0) << stderr_;
    EXPECT_EQ(stderr_, "");
    Picture picture;
    EXPECT_TRUE(RenderDocument(ReadFile(Path("showcase.eps")), 40, &picture));
    // The preview must start with the PNG signature, and only the two outputs may be left beside
    // it.
    EXPECT_EQ(ReadFile(Path("showcase.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"showcase.eps", "showcase.png"}));
}

// A figure's preview is the box of its ink: a disc touches all four sides.
TEST_F(PsdrawRun, AFiguresPreviewIsCutToItsInk) {
    REQUIRE_GHOSTSCRIPT();
    Write("s.scene", "window 200 100\nmm-per-pixel 1\nfill-color 255 0 0\nedge-color 255 0 0\n"
                     "filled-circle 100 50 30\n");
    ASSERT_EQ(Run("s.scene -o s.eps --png s.png --dpi 36"), 0) << stderr_;
    // 30.15 pixels of 2.835 points about (283.5, 141.75): 198 56 369 228.
    const std::string eps = ReadFile(Path("s.eps"));
    EXPECT_NE(eps.find("%%BoundingBox: 198 56 369 228 "), std::string::npos) << eps.substr(0, 200);
    std::unique_ptr<IImg> image;
    std::string error;
    // The preview is read back through the program's own image reader, which must accept it.
    ASSERT_EQ(ReadImageFile(Path("s.png"), &image, &error), ImageStatus::Ok) << error;
    auto* picture = static_cast<CImg32*>(image.get());
    const int width = picture->GetWidth(), height = picture->GetHeight();
    EXPECT_EQ(width, 86); // 171 x 172 points at half a pixel a point
    EXPECT_EQ(height, 86);
    auto rgb = [&](int x, int y) {
        // Pixel (x, y) starts at (y × width + x) × 4 bytes; the first three bytes are taken as
        // red, green and blue.
        const unsigned char* p = picture->peekData() + (static_cast<size_t>(y) * width + x) * 4;
        return Rgb8{p[0], p[1], p[2]};
    };
    const Rgb8 red{255, 0, 0}, white{255, 255, 255};
    // The middle of each edge is red because the disc spans the whole box, while a corner lies
    // outside the disc and stays white.
    EXPECT_EQ(rgb(0, height / 2), red) << "left";
    EXPECT_EQ(rgb(width - 1, height / 2), red) << "right";
    EXPECT_EQ(rgb(width / 2, 0), red) << "top";
    EXPECT_EQ(rgb(width / 2, height - 1), red) << "bottom";
    EXPECT_EQ(rgb(0, 0), white) << "corner";
}

// A page asks for a whole sheet; the preview shows the bounding box only,
// the window's corners at the picture's corners.
TEST_F(PsdrawRun, ThePreviewIsCutToTheBoundingBox) {
    REQUIRE_GHOSTSCRIPT();
    // With origin -100 -50 the window spans -100 to 99 across and -50 to 49 up, so the red disc is
    // centred on the lower-left corner and the blue one on the upper-right.
    Write("s.scene", "document page\nwindow 200 100\norigin -100 -50\nmm-per-pixel 1\n"
                     "fill-color 255 0 0\nfilled-circle -100 -50 30\n"
                     "fill-color 0 0 255\nfilled-circle 99 49 30\n");
    ASSERT_EQ(Run("s.scene -o s.eps --png s.png --dpi 36"), 0) << stderr_;
    std::unique_ptr<IImg> image;
    std::string error;
    ASSERT_EQ(ReadImageFile(Path("s.png"), &image, &error), ImageStatus::Ok) << error;
    auto* picture = static_cast<CImg32*>(image.get());
    const int width = picture->GetWidth(), height = picture->GetHeight();
    // The box is -284 -142 281 139 points: 565 x 281, at half a pixel a point.
    EXPECT_EQ(width, 283);
    EXPECT_EQ(height, 141);
    auto rgb = [&](int x, int y) {
        const unsigned char* p = picture->peekData() + (static_cast<size_t>(y) * width + x) * 4;
        return Rgb8{p[0], p[1], p[2]};
    };
    // Row height-3 is near the bottom, so red just inside the lower-left corner and blue just
    // inside the upper-right show that the picture is cut to the box and not to the whole sheet.
    EXPECT_EQ(rgb(2, height - 3), (Rgb8{255, 0, 0})) << "lower left";
    EXPECT_EQ(rgb(width - 3, 2), (Rgb8{0, 0, 255})) << "upper right";
    // The middle lies beyond both discs' 30-unit radius and stays white.
    EXPECT_EQ(rgb(width / 2, height / 2), (Rgb8{255, 255, 255})) << "middle";
}
