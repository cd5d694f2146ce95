// psdraw's image files: PNG in each colour type, PBM plain and raw, the
// bits that become ink, and the faults reported for broken or huge files.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "psdraw/ImageCache.h"
#include "psdraw/ImageFiles.h"
#include "psdraw/SceneParser.h"
#include "support/Harness.h"

namespace {
// Describes one PNG for WritePng: width, height, depth and colorType go straight to the IHDR
// chunk, and each entry of rows must already hold that many samples packed at that depth. A PLTE
// chunk is written only when palette is non-empty, and a tRNS chunk only when alphas is non-empty.
struct PngLayout {
    int width;
    int height;
    int depth;
    int colorType;
    std::vector<std::vector<unsigned char>> rows; // samples as PNG packs them
    std::vector<png_color> palette;
    std::vector<unsigned char> alphas; // tRNS of a palette image
};

// Writes the PNG with libpng's own writer; false if libpng refused it.
bool WritePng(const std::string& path, const PngLayout& layout) {
    // The file is opened before any libpng state is made, so a path that cannot be created returns
    // false with nothing to tear down.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // No error callbacks are given, so a libpng error does not return here; it jumps back to the
    // setjmp below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    // png_write_image takes non-const row pointers, so the const row data is cast to fit.
    for (const auto& row : layout.rows) rows.push_back(const_cast<png_bytep>(row.data()));
    bool ok = false;
    // setjmp yields 0 on the way in. If libpng fails inside this block, control comes back here
    // with a non-zero value, ok is never set, and the function returns false.
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, layout.width, layout.height, layout.depth, layout.colorType,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Only palette layouts carry entries, so grey and colour images get no PLTE chunk.
        if (!layout.palette.empty())
            png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
        // Alphas are given per palette entry. The null last argument leaves out the single
        // transparent colour that non-palette images would use.
        if (!layout.alphas.empty())
            png_set_tRNS(png, info, layout.alphas.data(), static_cast<int>(layout.alphas.size()),
                         nullptr);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    // Teardown and close run on both the success and the failure path.
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

// Binary mode keeps bytes such as '\r' or NUL as given. The temporary stream is flushed and closed
// when the statement ends, before the file is read back.
void WriteText(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The image's bytes as it holds them.
std::vector<unsigned char> Bytes(IImg* image) {
    // The copy spans bytes per row times height, so any padding at row ends would show up in the
    // comparison.
    auto* base = dynamic_cast<CImgBase*>(image);
    const unsigned char* data = base->peekData();
    return std::vector<unsigned char>(
        data, data + static_cast<size_t>(base->GetBytesPerRow()) * base->GetHeight());
}

// EXPECT rather than ASSERT, so a failed read still returns, with an empty pointer, and the
// caller's ASSERT_TRUE(image) stops that case. The error text is printed with the failure.
std::unique_ptr<IImg> Read(const std::string& path) {
    std::unique_ptr<IImg> image;
    std::string error;
    EXPECT_EQ(ReadImageFile(path, &image, &error), ImageStatus::Ok) << error;
    return image;
}
} // namespace

// Every non-bilevel PNG comes back as 4 bytes per pixel with the fourth byte 0. Alpha is blended
// over white: a black pixel at alpha 128 becomes 255*(255-128)/255 = 127, and alpha 0 gives pure
// white. A 16-bit grey of 0x8000 keeps its high byte, 128.
TEST(ImageFiles, ColourGreyAndPalettePngBecomeRgbPixelsOverWhite) {
    struct Case {
        const char* what;
        PngLayout png;
        std::vector<unsigned char> bytes; // red, green, blue, unused for each pixel
    };
    const Case cases[] = {
        {"rgb",
         {2, 1, 8, PNG_COLOR_TYPE_RGB, {{255, 0, 0, 0x10, 0x20, 0x30}}, {}, {}},
         {255, 0, 0, 0, 0x10, 0x20, 0x30, 0}},
        {"rgba: clear, opaque, half",
         {3, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, {{0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 128}}, {}, {}},
         {255, 255, 255, 0, 0, 0, 255, 0, 127, 127, 127, 0}},
        {"grey",
         {2, 1, 8, PNG_COLOR_TYPE_GRAY, {{100, 255}}, {}, {}},
         {100, 100, 100, 0, 255, 255, 255, 0}},
        {"grey 16 bits",
         {1, 1, 16, PNG_COLOR_TYPE_GRAY, {{0x80, 0x00}}, {}, {}},
         {128, 128, 128, 0}},
        {"palette, 2 bits, one entry clear",
         {2, 1, 2, PNG_COLOR_TYPE_PALETTE, {{0x10}}, {{0, 0, 0}, {10, 20, 30}}, {0}},
         {255, 255, 255, 0, 10, 20, 30, 0}},
        {"two rows, top first",
         {1, 2, 8, PNG_COLOR_TYPE_GRAY, {{0}, {200}}, {}, {}},
         {0, 0, 0, 0, 200, 200, 200, 0}},
    };
    // One temporary file is rewritten for every case; each case reads it back before the next
    // overwrites it.
    TempPath path(".png");
    for (const Case& c : cases) {
        ASSERT_TRUE(WritePng(path.str(), c.png)) << c.what;
        const std::unique_ptr<IImg> image = Read(path.str());
        ASSERT_TRUE(image) << c.what;
        // 32 bits per pixel for every colour type here, including grey and palette.
        EXPECT_EQ(image->GetBitsPerPixel(), 32) << c.what;
        // GetMaxX is the last column, one less than the width.
        EXPECT_EQ(image->GetMaxX(), c.png.width - 1) << c.what;
        EXPECT_EQ(Bytes(image.get()), c.bytes) << c.what;
    }
}

// Bilevel images keep one bit per pixel with 1 as ink. A 1-bit grey PNG has 0 as black, so its
// bits flip: 0x0F becomes 0xF0. The palette case keeps 0x81, since index 1 (dark red) is the ink.
// Plain PBM rows "1000000001" and "0101010101" pack to 0x80 0x40 and 0x55 0x40. Bits past the
// tenth pixel are cleared, so raw 0xFF becomes 0xC0.
TEST(ImageFiles, BilevelPngAndPbmBecomeBitmapsWithDarkPixelsAsInkAndNoPadding) {
    struct Case {
        const char* what;
        std::string pbm; // or, when empty, the PNG below
        PngLayout png;
        std::vector<unsigned char> bytes;
    };
    // Ten pixels a row: the second byte keeps its two leftmost bits only.
    const Case cases[] = {
        {"grey png: 0 is black",
         "",
         {10, 1, 1, PNG_COLOR_TYPE_GRAY, {{0x0F, 0x40}}, {}, {}},
         {0xF0, 0x80}},
        {"palette png: white and dark red",
         "",
         {10, 1, 1, PNG_COLOR_TYPE_PALETTE, {{0x81, 0xFF}}, {{255, 255, 255}, {120, 0, 0}}, {}},
         {0x81, 0xC0}},
        {"plain pbm with a comment",
         "P1\n# made by hand\n10 2\n1000000001\n0 1 0 1 0 1 0 1 0 1\n",
         {},
         {0x80, 0x40, 0x55, 0x40}},
        {"raw pbm with set padding bits", std::string("P4\n10 1\n\x81\xFF", 10), {}, {0x81, 0xC0}},
    };
    // The same ".img" name holds both PNG and PBM data, so the reader has to tell the formats
    // apart by content.
    TempPath path(".img");
    for (const Case& c : cases) {
        // An empty pbm string selects the PNG layout for the case.
        if (c.pbm.empty())
            ASSERT_TRUE(WritePng(path.str(), c.png)) << c.what;
        else
            WriteText(path.str(), c.pbm);
        const std::unique_ptr<IImg> image = Read(path.str());
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->GetBitsPerPixel(), 1) << c.what;
        // All four cases are ten pixels wide.
        EXPECT_EQ(image->GetMaxX(), 9) << c.what;
        EXPECT_EQ(Bytes(image.get()), c.bytes) << c.what;
    }
}

TEST(ImageFiles, BrokenFilesAreUnreadableAndHugeOnesTooLarge) {
    TempPath path(".img");
    // Twelve bytes a row is four RGB pixels of three samples each.
    const std::vector<unsigned char> row(12, 7);
    const PngLayout png{4, 4, 8, PNG_COLOR_TYPE_RGB, {row, row, row, row}, {}, {}};
    ASSERT_TRUE(WritePng(path.str(), png));
    // The whole valid file is kept so that its first half can serve as a truncated PNG.
    const std::string whole = ReadFile(path.str());

    struct Case {
        const char* what;
        std::string bytes;
        ImageStatus status;
        const char* message; // null: any message
    };
    // Size limits are judged from the header alone: the huge PBMs carry no pixel data, yet they
    // report TooLarge rather than "ends early". 16384 x 16384 passes the per-side limit but is
    // 268435456 pixels, over the 16777216 total. A width too long for any integer also counts as
    // TooLarge.
    const Case cases[] = {
        {"gif", "GIF89a....", ImageStatus::Unreadable, "not a PNG or PBM (P1, P4) file"},
        {"empty", "", ImageStatus::Unreadable, "not a PNG or PBM (P1, P4) file"},
        {"png cut short", whole.substr(0, whole.size() / 2), ImageStatus::Unreadable, nullptr},
        {"pbm without size", "P4\n", ImageStatus::Unreadable, "the PBM header is malformed"},
        {"pbm cut short", "P4 16 2\n\x01\x02", ImageStatus::Unreadable, "the PBM data ends early"},
        {"pbm with a 2", "P1 2 1\n12", ImageStatus::Unreadable,
         "the PBM data holds a character other than 0 and 1"},
        {"pbm of 20000 x 20000", "P4 20000 20000\n", ImageStatus::TooLarge,
         "the image is 20000 x 20000 pixels; at most 16384 a side and 16777216 in all are drawn"},
        {"pbm of 16384 x 16384", "P4 16384 16384\n", ImageStatus::TooLarge, nullptr},
        {"pbm with a 30-digit width", "P1 999999999999999999999999999999 1\n",
         ImageStatus::TooLarge, nullptr},
    };
    for (const Case& c : cases) {
        WriteText(path.str(), c.bytes);
        std::unique_ptr<IImg> image;
        std::string error;
        EXPECT_EQ(ReadImageFile(path.str(), &image, &error), c.status) << c.what;
        // No failure, of any kind, leaves an image behind.
        EXPECT_FALSE(image) << c.what;
        if (c.message)
            EXPECT_EQ(error, c.message) << c.what;
        else
            EXPECT_FALSE(error.empty()) << c.what;
    }
}

// An image command as the parser makes it.
SceneCommand ImageCommand(const std::string& path, int line = 1, int width = 0, int height = 0) {
    SceneCommand command;
    command.op = SceneOp::Image;
    command.line = line;
    command.path = path;
    // A width and height of 0 mean the image's own size, as the parser's messages state.
    command.imageWidth = width;
    command.imageHeight = height;
    return command;
}

TEST(ImageCache, ImagesAreFoundBesideTheSceneAndFaultsNameTheLine) {
    TempPath pbm(".pbm");
    // A one-pixel plain PBM, enough to load.
    WriteText(pbm.str(), "P1 1 1 1");
    // Splitting the path into folder and bare name means the bare name can only be found by
    // joining it to the cache's folder.
    const size_t slash = pbm.str().rfind('/');
    const std::string folder = pbm.str().substr(0, slash);
    const std::string file = pbm.str().substr(slash + 1);

    ImageCache images(folder);
    std::string error;
    SceneCommand first = ImageCommand(file);
    // "scene.txt" is only the name used to prefix messages; no such file is read.
    ASSERT_EQ(images.Load("scene.txt", &first, &error), ImageStatus::Ok) << error;
    ASSERT_TRUE(first.image);

    SceneCommand missing = ImageCommand("missing.png", 3);
    EXPECT_EQ(images.Load("scene.txt", &missing, &error), ImageStatus::Unreadable);
    // The message joins the scene name, the command's line, the name as written and the system's
    // error text.
    EXPECT_EQ(error, "scene.txt:3: cannot read image 'missing.png': No such file or directory");

    TempPath huge(".pbm");
    WriteText(huge.str(), "P4 17000 1\n");
    // An absolute name is found even though the cache's folder is "/elsewhere", so absolute names
    // are not joined to that folder.
    SceneCommand tooLarge = ImageCommand(huge.str());
    EXPECT_EQ(ImageCache("/elsewhere").Load("scene.txt", &tooLarge, &error),
              ImageStatus::TooLarge);
    // A too-large image is reported without the "cannot read" wording, followed by the reader's
    // own size message.
    EXPECT_EQ(error, "scene.txt:1: image '" + huge.str() +
                         "': the image is 17000 x 1 pixels; at most 16384 a side and 16777216 "
                         "in all are drawn");
}

// Names that reach one file, however spelt (and through a hard link), share
// one decoded copy: a scene that names an image in many ways holds it once.
TEST(ImageCache, OneFileIsReadOnceWhateverItsName) {
    TempPath pbm(".pbm");
    // 64 pixels a row pack into 8 bytes, and 64 rows make a 512-byte bitmap.
    WriteText(pbm.str(), "P4 64 64\n" + std::string(512, '\x55'));
    const size_t slash = pbm.str().rfind('/');
    const std::string folder = pbm.str().substr(0, slash);
    const std::string file = pbm.str().substr(slash + 1);
    // A second temporary name is made and then removed, because link() refuses a name that already
    // exists.
    TempPath link(".pbm");
    std::remove(link.c_str());
    ASSERT_EQ(::link(pbm.c_str(), link.c_str()), 0);

    ImageCache images(folder);
    std::string error;
    // The names are relative, dotted, stepping up into the parent and back down, absolute, and a
    // hard link with a name of its own.
    const std::string names[] = {file, "./" + file, "././" + file, "../" +
                                 folder.substr(folder.rfind('/') + 1) + "/" + file,
                                 pbm.str(), link.str()};
    std::shared_ptr<IImg> first;
    for (const std::string& name : names) {
        SceneCommand command = ImageCommand(name);
        ASSERT_EQ(images.Load("scene.txt", &command, &error), ImageStatus::Ok) << name << error;
        if (!first) first = command.image;
        // shared_ptr equality compares the pointers, so this checks that the decoded copy is the
        // same object.
        EXPECT_EQ(command.image, first) << name;
    }
    EXPECT_EQ(images.Count(), 1u);
    // One bitmap's 512 bytes: the six loads stored nothing more.
    EXPECT_EQ(images.Bytes(), 512u);
}

// Kept images stay within the budget: the ones drawn least recently go
// first, and a bitmap drawn at other sizes counts the pictures it keeps.
TEST(ImageCache, KeptImagesStayWithinTheBudget) {
    // Each TempPath is kept alive so its file exists until the test ends.
    std::vector<std::unique_ptr<TempPath>> files;
    for (int i = 0; i < 3; ++i) {
        files.push_back(std::make_unique<TempPath>(".pbm"));
        // 80 pixels pack into 10 bytes a row, and 100 rows make 1000 bytes per bitmap.
        WriteText(files.back()->str(), "P4 80 100\n" + std::string(1000, '\x0F'));
    }
    // An empty folder, with every name given in full.
    ImageCache images("", 2500); // room for two 1000-byte bitmaps
    std::string error;
    // Holding the shared pointers keeps an evicted image alive, so a later copy cannot reuse its
    // address and the inequality check below stays meaningful.
    std::shared_ptr<IImg> kept[3];
    for (int i = 0; i < 3; ++i) {
        SceneCommand command = ImageCommand(files[i]->str());
        ASSERT_EQ(images.Load("scene.txt", &command, &error), ImageStatus::Ok) << error;
        kept[i] = command.image;
    }
    // The third load would make 3000 bytes, over 2500, so the least recently loaded (the first)
    // was dropped.
    EXPECT_EQ(images.Count(), 2u);
    EXPECT_EQ(images.Bytes(), 2000u);
    // The first went: reading it again makes a new copy.
    SceneCommand again = ImageCommand(files[0]->str());
    ASSERT_EQ(images.Load("scene.txt", &again, &error), ImageStatus::Ok);
    EXPECT_NE(again.image, kept[0]);
    // Drawn at 160 x 200, the bitmap keeps a 4000-byte picture: over budget.
    SceneCommand larger = ImageCommand(files[1]->str(), 1, 160, 200);
    ASSERT_EQ(images.Load("scene.txt", &larger, &error), ImageStatus::Ok);
    EXPECT_LE(images.Bytes(), 2500u);
}

// The fuzz target's seeds: every valid layout is read, and every broken file
// is refused with a reason and no image.
TEST(ImageFiles, EverySeedOfTheImageFuzzerIsReadOrRefusedWithAReason) {
    // PSDRAW_SOURCE_DIR comes from the build, so the corpus is read from the source tree wherever
    // the test runs.
    const std::string folder = std::string(PSDRAW_SOURCE_DIR) + "/fuzz/corpus/image";
    // Any seed whose name is not listed here must be refused.
    const std::vector<std::string> readable = {
        "bilevel-grey-trns.png", "bilevel-grey.png", "bilevel-palette.png", "grey-alpha.png",
        "grey.png",              "grey16.png",       "interlaced.png",      "palette-trns.png",
        "plain.pbm",             "raw.pbm",          "rgb.png",             "rgba.png",
        "with-text.png"};
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        std::unique_ptr<IImg> image;
        std::string error;
        const ImageStatus status = ReadImageFile(entry.path().string(), &image, &error);
        const bool valid =
            std::find(readable.begin(), readable.end(), name) != readable.end();
        EXPECT_EQ(status == ImageStatus::Ok, valid) << name << ": " << error;
        // An image is produced exactly when the status is Ok.
        EXPECT_EQ(static_cast<bool>(image), status == ImageStatus::Ok) << name;
        EXPECT_TRUE(status == ImageStatus::Ok || !error.empty()) << name;
        ++seeds;
    }
    // A floor on the seed count, so an empty or wrong folder cannot pass by checking nothing.
    EXPECT_GE(seeds, 20);
}

// Memory that runs out while an image is decoded is reported as that.
TEST(ImageFiles, RunningOutOfMemoryIsReportedAsThat) {
#if defined(__SANITIZE_ADDRESS__)
    // A hard address space limit clashes with AddressSanitizer's own large reservations.
    GTEST_SKIP() << "an address space limit does not apply under AddressSanitizer";
#else
    TempPath png(".png");
    // A 4096 x 4096 grey picture of one value compresses to a small file, but decoded at 4 bytes a
    // pixel it needs 64 MiB.
    const std::vector<unsigned char> row(4096, 0x80);
    ASSERT_TRUE(WritePng(png.str(), PngLayout{4096, 4096, 8, PNG_COLOR_TYPE_GRAY,
                                              std::vector<std::vector<unsigned char>>(4096, row),
                                              {}, {}}));
    TempPath scene(".scene");
    // Width and height 0 draw the image at its own size, so the full picture must be decoded.
    WriteText(scene.str(), "image 0 0 0 0 " + png.str() + "\n");
    TempPath document(".eps");
    TempPath messages(".err");
    // 48 MiB of address space: room for psdraw, not for the 64 MiB picture.
    const pid_t pid = fork();
    if (pid == 0) {
        // 48 << 20 is 50331648 bytes, set as both the soft and the hard limit so the child cannot
        // raise it.
        const rlimit space{48 << 20, 48 << 20};
        setrlimit(RLIMIT_AS, &space);
        // Exit codes 126 (stderr not redirected) and 127 (exec failed) tell set-up faults apart
        // from psdraw's own exit status of 1.
        if (!freopen(messages.c_str(), "w", stderr)) _exit(126);
        execl(PSDRAW_EXE, PSDRAW_EXE, scene.c_str(), "-o", document.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Running out of memory must end in an ordinary exit with status 1, not a crash or a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(ReadFile(messages.str()),
              scene.str() + ":1: cannot read image '" + png.str() +
                  "': not enough memory for a 4096 x 4096 pixel image\n");
#endif
}
