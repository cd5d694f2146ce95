/*
 * Runs gs on a document written to a temporary file, collects its console output through a pipe,
 * and reads the raw PPM picture it writes back into a Picture. Picture keeps pixel rows top down,
 * while page points have their origin at the lower left and 72 to the inch. AtPoint and AnyInBox
 * therefore scale by dpi/72 and flip y before going through At. RenderDocument expects gs to be
 * installed, which REQUIRE_GHOSTSCRIPT checks.
 */
#include "support/Ghostscript.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "support/Harness.h"

// Components are printed as ints, since an unsigned char would print as a character.
std::ostream& operator<<(std::ostream& os, const Rgb8& c) {
    return os << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

// Each component is promoted to int before the subtraction, so 0 - 255 gives -255 rather than a
// wrapped value.
bool NearColour(Rgb8 a, Rgb8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Rgb8 Picture::At(int x, int y) const {
    // A pixel off the picture reads as black instead of reading outside rgb.
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgb8{0, 0, 0};
    // Pixels are packed row by row, three bytes each: (2, 1) in a 10-pixel-wide picture starts at
    // byte (1 * 10 + 2) * 3 = 36.
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return Rgb8{rgb[i], rgb[i + 1], rgb[i + 2]};
}

Rgb8 Picture::AtPoint(double x, double y) const {
    const int px = static_cast<int>(x * dpi / 72.0);
    // At 144 dpi, on a picture of 200 rows, the point (10, 10) becomes column 20 and row 199 - 20
    // = 179. Truncation moves a fractional point to the lower pixel.
    const int py = height - 1 - static_cast<int>(y * dpi / 72.0);
    return At(px, py);
}

bool Picture::AnyInBox(double x0, double y0, double x1, double y1, Rgb8 colour,
                       int tolerance) const {
    const int px0 = static_cast<int>(x0 * dpi / 72.0), px1 = static_cast<int>(x1 * dpi / 72.0);
    // The upper edge y1 gives the smaller row number py0, because rows count downward; both edges
    // of the box are included.
    const int py0 = height - 1 - static_cast<int>(y1 * dpi / 72.0);
    const int py1 = height - 1 - static_cast<int>(y0 * dpi / 72.0);
    for (int y = py0; y <= py1; ++y)
        for (int x = px0; x <= px1; ++x)
            if (NearColour(At(x, y), colour, tolerance)) return true;
    return false;
}

bool GhostscriptAvailable() {
    // Only the exit status matters; all output is discarded.
    return std::system("gs --version > /dev/null 2>&1") == 0;
}

namespace {
// Only a binary P6 file with maxval 255 is accepted, one byte per component; false on a bad header
// or a short read.
bool ReadPpm(const std::string& path, Picture* picture) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> picture->width >> picture->height >> maxval;
    if (magic != "P6" || maxval != 255 || picture->width <= 0 || picture->height <= 0)
        return false;
    // Skips the single whitespace byte that ends the header before the raw samples.
    in.get();
    picture->rgb.resize(static_cast<size_t>(picture->width) * picture->height * 3);
    in.read(reinterpret_cast<char*>(picture->rgb.data()),
            static_cast<std::streamsize>(picture->rgb.size()));
    return static_cast<size_t>(in.gcount()) == picture->rgb.size();
}
} // namespace

::testing::AssertionResult RenderDocument(const std::string& document, int dpi,
                                          Picture* picture) {
    TempPath source(".eps");
    TempPath output(".ppm");
    {
        // The stream closes at the end of this block, so the whole document is on disk before gs
        // starts.
        std::ofstream out(source.str(), std::ios::binary);
        out << document;
    }
    std::ostringstream command;
    // 2>&1 sends gs's error stream into the same pipe, so the log holds both streams.
    command << "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r" << dpi
            << " -sOutputFile=" << output.str() << " " << source.str() << " 2>&1";
    FILE* pipe = popen(command.str().c_str(), "r");
    if (!pipe) return ::testing::AssertionFailure() << "cannot start gs";
    std::string log;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) log.append(chunk, n);
    const int status = pclose(pipe);
    // status is a wait status: a signal or a non-zero exit code fails the render.
    if (status != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << "gs exited with status " << status << ":\n" << log;
    // gs can exit with 0 and still print error text, so either spelling in the log counts as a
    // failure.
    if (log.find("Error") != std::string::npos || log.find("error") != std::string::npos)
        return ::testing::AssertionFailure() << "gs reported an error:\n" << log;
    Picture result;
    result.dpi = dpi;
    if (!ReadPpm(output.str(), &result))
        return ::testing::AssertionFailure() << "gs wrote no readable picture:\n" << log;
    // picture may be null when a caller only needs the render to succeed.
    if (picture) *picture = std::move(result);
    return ::testing::AssertionSuccess();
}
