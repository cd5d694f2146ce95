// The compressed-sample encoder of figure documents: what it writes must
// decode, through the interpreter's own ASCII85Decode and FlateDecode
// filters, into exactly the samples given (zeros for rows never given), and
// the document must go on being read as PostScript after the text ends.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "postscript/FlateAscii85.h"
#include "support/Ghostscript.h"

namespace {

// Gathers everything the encoder emits into one string, so tests can check its length, its ending
// and its lines.
struct StringSink : TextSink {
    std::string text;
    void Emit(const char* data, std::size_t n) override { text.append(data, n); }
};

// A fixed-seed generator, so every run sees the same bytes.
struct Random {
    std::uint64_t state;
    unsigned Next() {
        // A 64-bit linear congruential step; unsigned arithmetic wraps it modulo 2^64, so a given
        // seed always yields the same sequence.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Keeps the top 31 bits, which mix better than the low bits of such a generator.
        return static_cast<unsigned>(state >> 33);
    }
};

// Pixels of a picture with edges, ramps and noise, so that every PNG
// filter type sees work.
std::vector<unsigned char> Pixels(int width, int height, unsigned seed) {
    Random rnd{seed};
    // The size is computed in size_t, so width times height times 3 is not done in int.
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            // Red ramps across the row; with width 37, x = 36 gives 36 * 255 / 37 = 248.
            p[0] = static_cast<unsigned char>(x * 255 / width);
            // Green alternates 230 and 20 in cells 7 samples wide and 5 high, which gives sharp
            // edges.
            p[1] = static_cast<unsigned char>((x / 7 + y / 5) % 2 ? 230 : 20);
            // Blue is noise: the generator's value cut to its low 8 bits.
            p[2] = static_cast<unsigned char>(rnd.Next());
        }
    return rgb;
}

// A page: the image at 1 point a sample with its first row on top, the
// text, then a green square at (300, 300) drawn by what follows the text.
std::string ImageDocument(int width, int height, int predictor, const std::string& text) {
    std::ostringstream ps;
    // The image matrix [w 0 0 -h 0 h] puts the first row of samples at the top of the unit square
    // that the scale stretches to w by h points.
    ps << "%!PS\ngsave\n/DeviceRGB setcolorspace\n10 10 translate " << width << " " << height
       << " scale\ncurrentfile /ASCII85Decode filter\n<< /ImageType 1 /Width " << width
       << " /Height " << height << " /BitsPerComponent 8 /Decode [0 1 0 1 0 1] /ImageMatrix ["
       << width << " 0 0 -" << height << " 0 " << height << "] >>\n"
       << "dup /DataSource 3 index ";
    if (predictor)
        ps << "<< /Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns " << width << " >> ";
    ps << "/FlateDecode filter put\n{image flushfile} exec\n"
       << text << "grestore\n0 1 0 setrgbcolor 300 300 10 10 rectfill\nshowpage\n";
    return ps.str();
}

struct RowCase {
    const char* name;
    int width, height;
    int predictor;      // as in FlateAscii85::Settings
    // A zlib strategy constant; the cases use Z_DEFAULT_STRATEGY or Z_RLE.
    int strategy;
    int rowsGiven;      // the rest is left to the padding
};

class FlateAscii85Rows : public ::testing::TestWithParam<RowCase> {};

TEST_P(FlateAscii85Rows, DecodeIntoTheSamplesGivenAndZerosForTheRest) {
    REQUIRE_GHOSTSCRIPT();
    const RowCase c = GetParam();
    const std::vector<unsigned char> rgb = Pixels(c.width, c.height, 7);
    StringSink sink;
    FlateAscii85 encoder(sink);
    FlateAscii85::Settings settings;
    settings.predictor = c.predictor;
    settings.strategy = c.strategy;
    settings.bytesPerPixel = 3;
    // Three bytes a pixel, so width 37 gives 111 bytes a row.
    const size_t rowBytes = static_cast<size_t>(c.width) * 3;
    // Start announces the row size and row count before any Row call.
    ASSERT_TRUE(encoder.Start(rowBytes, c.height, settings));
    // Only rowsGiven rows are passed; Finish has to fill the remaining rows with zeros.
    for (int r = 0; r < c.rowsGiven; ++r) encoder.Row(&rgb[r * rowBytes]);
    encoder.Finish();
    ASSERT_GE(sink.text.size(), 3u);
    // The text must close with the ASCII85 end-of-data marker and a newline.
    EXPECT_EQ(sink.text.substr(sink.text.size() - 3), "~>\n");

    Picture picture;
    // At 72 dpi one point is one pixel, so each sample covers exactly one pixel.
    ASSERT_TRUE(RenderDocument(ImageDocument(c.width, c.height, c.predictor, sink.text), 72,
                               &picture));
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * c.width + x) * 3];
            const Rgb8 want = y < c.rowsGiven ? Rgb8{p[0], p[1], p[2]} : Rgb8{0, 0, 0};
            // Sample row y lies at point 10 + height - 1 - y from the bottom, and picture rows
            // count from the top. With height 23, row 0 is point 32, which is picture row height -
            // 33.
            const Rgb8 got = picture.At(10 + x, picture.height - 1 - (10 + c.height - 1 - y));
            // Every mismatch is counted, but only the first three are reported.
            if (!(got == want) && ++wrong <= 3)
                ADD_FAILURE() << "sample (" << x << ", " << y << "): " << got << ", not " << want;
        }
    EXPECT_EQ(wrong, 0);
    // (305, 305) lies inside the 10-point green square at (300, 300).
    EXPECT_EQ(picture.AtPoint(305, 305), (Rgb8{0, 255, 0})) << "the document after the text";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlateAscii85Rows,
    ::testing::Values(RowCase{"OnePixel", 1, 1, 0, Z_DEFAULT_STRATEGY, 1},
                      RowCase{"NoPredictor", 37, 23, 0, Z_DEFAULT_STRATEGY, 23},
                      RowCase{"Sub", 37, 23, 1, Z_DEFAULT_STRATEGY, 23},
                      RowCase{"Up", 64, 40, 2, Z_DEFAULT_STRATEGY, 40},
                      RowCase{"Average", 37, 23, 3, Z_DEFAULT_STRATEGY, 23},
                      RowCase{"Paeth", 37, 23, 4, Z_DEFAULT_STRATEGY, 23},
                      RowCase{"AdaptiveRle", 37, 23, 5, Z_RLE, 23},
                      // Compressed text longer than one 32 KiB block.
                      RowCase{"ManyBlocks", 200, 150, 2, Z_DEFAULT_STRATEGY, 150},
                      RowCase{"ShortSourcePadded", 30, 20, 2, Z_DEFAULT_STRATEGY, 7},
                      RowCase{"NoRowsGiven", 30, 20, 0, Z_DEFAULT_STRATEGY, 0}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(FlateAscii85, CompressedProgramTextRunsAndTheDocumentGoesOn) {
    REQUIRE_GHOSTSCRIPT();
    StringSink sink;
    FlateAscii85 encoder(sink);
    FlateAscii85::Settings settings;
    settings.level = 6;
    ASSERT_TRUE(encoder.StartBytes(settings));
    const std::string program = "0 0 1 setrgbcolor 100 100 50 50 rectfill\n";
    encoder.Write(program.data(), program.size());
    encoder.Finish();
    // The ASCII85 filter is duplicated: the Flate filter on one copy is run as a procedure by cvx
    // exec, and flushfile then drains the other copy to its end marker.
    const std::string document =
        "%!PS\n{currentfile /ASCII85Decode filter dup /FlateDecode filter cvx exec flushfile} "
        "exec\n" + sink.text + "0 1 0 setrgbcolor 300 300 10 10 rectfill\nshowpage\n";
    Picture picture;
    ASSERT_TRUE(RenderDocument(document, 72, &picture));
    // (125, 125) lies inside the blue square drawn by the decoded program.
    EXPECT_EQ(picture.AtPoint(125, 125), (Rgb8{0, 0, 255}));
    EXPECT_EQ(picture.AtPoint(305, 305), (Rgb8{0, 255, 0}));
}

// Incompressible bytes make text of every character: it stays in the
// ASCII85 alphabet, in lines of at most 81 characters, none of which begins
// with '%' (a structuring comment to a document reader).
TEST(FlateAscii85, TextLinesAreShortPlainAndNeverLookLikeComments) {
    Random rnd{11};
    // 300000 random bytes hardly compress, so the text is about 375000 characters. At 80 a line
    // that is roughly 4700 lines, hence the count checked below.
    std::vector<unsigned char> bytes(300000);
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(rnd.Next());
    StringSink sink;
    FlateAscii85 encoder(sink);
    ASSERT_TRUE(encoder.StartBytes(FlateAscii85::Settings()));
    encoder.Write(bytes.data(), bytes.size());
    encoder.Finish();
    // TextBytes must match exactly what reached the sink.
    EXPECT_EQ(encoder.TextBytes(), sink.text.size());
    std::istringstream lines(sink.text);
    std::string line;
    int count = 0, spaced = 0;
    while (std::getline(lines, line)) {
        ++count;
        ASSERT_LE(line.size(), 81u) << "line " << count;
        ASSERT_FALSE(line.empty()) << "line " << count;
        EXPECT_NE(line[0], '%') << "line " << count;
        // A line that would start with '%' is written with a leading space, which ASCII85Decode
        // skips as white space.
        if (line[0] == ' ') {
            ++spaced;
            EXPECT_EQ(line[1], '%') << "line " << count;
        }
        for (size_t i = line[0] == ' ' ? 1 : 0; i < line.size(); ++i) {
            const char ch = line[i];
            // The closing "~>" lies outside the alphabet and is allowed only as the last two
            // characters.
            const bool end = i + 2 == line.size() && line.compare(i, 2, "~>") == 0;
            if (end) break;
            // The ASCII85 alphabet is '!' through 'u', plus 'z' for four zero bytes.
            ASSERT_TRUE((ch >= '!' && ch <= 'u') || ch == 'z') << "line " << count << ": " << line;
        }
    }
    EXPECT_GT(count, 4000);
    EXPECT_GT(spaced, 0) << "some line should have begun with '%' and been moved";
}

TEST(FlateAscii85, RowsBeyondTheAnnouncedAreIgnoredAndFinishIsFinal) {
    StringSink sink;
    FlateAscii85 encoder(sink);
    ASSERT_TRUE(encoder.Start(4, 2, FlateAscii85::Settings()));
    const unsigned char row[4] = {1, 2, 3, 4};
    encoder.Row(row);
    encoder.Row(row);
    // After both announced rows, NextRow has no buffer to give.
    EXPECT_EQ(encoder.NextRow(), nullptr);
    // A row beyond the announced count must be ignored.
    encoder.Row(row);
    encoder.Finish();
    const std::string text = sink.text;
    // A second Finish, and a Row after Finish, must add nothing to the text.
    encoder.Finish();
    encoder.Row(row);
    EXPECT_EQ(sink.text, text);
    // Two rows of 1 2 3 4, as the inflater reads them back.
    std::string raw;
    // Decode the ASCII85 text by hand: 5 characters a group, 'z' for zeros.
    unsigned long long group = 0;
    int n = 0;
    for (char ch : text) {
        if (ch == '~') break;
        if (ch == '\n' || ch == ' ') continue;
        if (ch == 'z') {
            raw.append(4, '\0');
            continue;
        }
        // Each character is a base-85 digit counted from '!'.
        group = group * 85 + static_cast<unsigned>(ch - '!');
        if (++n == 5) {
            // Five digits make one 32-bit group, written high byte first.
            for (int k = 3; k >= 0; --k) raw += static_cast<char>((group >> (8 * k)) & 0xff);
            group = 0;
            n = 0;
        }
    }
    // A last group of n characters stands for n - 1 bytes. It is padded with digit 84 ('u') before
    // its bytes are taken, so n = 3 gives 2 bytes.
    if (n > 0) {
        const int bytes = n - 1;
        for (; n < 5; ++n) group = group * 85 + 84;
        for (int k = 3; k >= 4 - bytes; --k) raw += static_cast<char>((group >> (8 * k)) & 0xff);
    }
    unsigned char out[16];
    uLongf outLength = sizeof out;
    // uncompress also checks the zlib stream's checksum; 16 bytes leaves room for the 8 expected.
    ASSERT_EQ(uncompress(out, &outLength, reinterpret_cast<const Bytef*>(raw.data()), raw.size()),
              Z_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), outLength),
              std::string("\1\2\3\4\1\2\3\4", 8));
}

TEST(FlateAscii85, RowsTooLongToHoldAreRefusedBeforeAnythingIsWritten) {
    StringSink sink;
    FlateAscii85 encoder(sink);
    // A row of 2^40 bytes is refused. Afterwards NextRow gives nothing and Finish must write no
    // text.
    EXPECT_FALSE(encoder.Start(std::size_t(1) << 40, 1, FlateAscii85::Settings()));
    EXPECT_EQ(encoder.NextRow(), nullptr);
    encoder.Finish();
    EXPECT_TRUE(sink.text.empty());
}

} // namespace
