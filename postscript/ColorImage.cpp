// Colour images as colorimage data: the image keeps its own resolution and
// PostScript scales it into the fitted size. The samples go through an
// encoder (hexadecimal text).
#include "host/NumericLocale.h"
#include "image/Img.h"
#include "postscript/FigureImages.h"
#include "postscript/PostscriptDevice.h"
#include "postscript/RasterCommon.h"
#include "postscript/SampleEncoder.h"

namespace {
// The column counter of the sample text starts at 36 for each line, and a
// pixel takes its bytes from it: 8 pixels of 4 bytes (48 digits) a line.
constexpr int kLineBudget = 36;
// The longest string an interpreter must support; a multiple of 3, so every
// piece holds whole pixels.
const long long kLongestString = 65535;
} // namespace

unsigned short PostscriptDevice::ImageOut(CImg32* image, const IntRectT& target) {
    if (!document.PageOpen() || !image || !IsDrawableTarget(target)) return 0;
    const unsigned char* pixels = image->peekData();
    if (!pixels) return 0;

    IntRectT source;
    GetSourceRectangle(image, source);
    const long long w = static_cast<long long>(source.corner[3].x) - source.corner[0].x + 1;
    const long long h = static_cast<long long>(source.corner[1].y) - source.corner[0].y + 1;
    // The samples come from the image's own storage; an area beyond it is not read.
    if (w < 1 || h < 1 || w > image->GetWidth() || h > image->GetHeight()) return 0;
    unsigned width = 0, height = 0;
    ComputeImageScale(&source, &target, width, height);

    NumericLocale guard(nullptr); // one locale switch for all the image's lines
    if (figure) {
        psink::Box box = psink::Box::None();
        box.Add(target.corner[0].x, target.corner[0].y);
        box.Add(static_cast<double>(target.corner[0].x) + width,
                static_cast<double>(target.corner[0].y) + height);
        ink.Add(box);
    }
    // A figure compresses; without the memory for that, the page's form serves.
    if (CompressesImages() &&
        FigureImageOut(pixels, static_cast<int>(w), static_cast<int>(h), target, width, height))
        return 1;
    document.Text("gsave\n");
    // One row of samples a read; a row wider than a string may be (65535
    // bytes) is read in string-sized pieces, which the image takes in turn.
    document.Format("/oneline %lld string def\n", 3 * w > kLongestString ? kLongestString : 3 * w);
    document.Format("%d %d translate\n", target.corner[0].x, target.corner[0].y);
    document.Format("%f %f scale\n", static_cast<double>(width), static_cast<double>(height));
    document.Format("%d %d 8\n", static_cast<int>(w), static_cast<int>(h));
    document.Format("[%d 0 0 %d 0 0]\n", static_cast<int>(w), static_cast<int>(h));
    document.Text("{currentfile oneline readhexstring pop} bind\n");
    document.Format("false %d colorimage\n", 3);
    data_out(pixels, static_cast<int>(w), static_cast<int>(h), 4);
    document.Text("\ngrestore\n");
    return 1;
}

bool PostscriptDevice::FigureImageOut(const unsigned char* pixels, int w, int h,
                                      const IntRectT& target, unsigned width, unsigned height) {
    FlateSampleEncoder flate(document);
    if (!flate.Start(w, h)) return false;
    document.Text("gsave\n/DeviceRGB setcolorspace\n");
    document.Format("%d %d translate\n", target.corner[0].x, target.corner[0].y);
    document.Format("%f %f scale\n", static_cast<double>(width), static_cast<double>(height));
    // The text filter stays on the stack: once the image has its samples,
    // flushfile reads what is left of the data (the compressed stream's end
    // and "~>"), and the document goes on after it.
    document.Text("currentfile /ASCII85Decode filter\n");
    document.Format("<< /ImageType 1 /Width %d /Height %d /BitsPerComponent 8 "
                    "/Decode [0 1 0 1 0 1] /ImageMatrix [%d 0 0 %d 0 0] >>\n",
                    w, h, w, h);
    document.Format("dup /DataSource 3 index << /Predictor 15 /Colors 3 /BitsPerComponent 8 "
                    "/Columns %d >> /FlateDecode filter put\n",
                    w);
    document.Text("{image flushfile} exec\n");
    data_out(flate, pixels, w, h, 4);
    flate.Finish();
    document.Text("grestore\n");
    languageLevel = 3;
    return true;
}

void PostscriptDevice::data_out(const unsigned char* pixels, int width, int height,
                                int bytesPerPixel) {
    if (bytesPerPixel < 1) return;
    // A line holds as many pixels as keep the column counter (taking
    // bytesPerPixel a pixel from kLineBudget) at 1 or above.
    HexSampleEncoder hex(document, (kLineBudget - 1) / bytesPerPixel);
    data_out(hex, pixels, width, height, bytesPerPixel);
}

void PostscriptDevice::data_out(SampleEncoder& encoder, const unsigned char* pixels, int width,
                                int height, int bytesPerPixel) {
    // Three components are read from each pixel.
    if (!document.PageOpen() || !pixels || width < 1 || height < 1 || bytesPerPixel < 3) return;
    const std::size_t rowBytes =
        (static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel) + 3) &
        ~static_cast<std::size_t>(3);
    // Last row first: the image matrix puts the first row written at the bottom.
    for (int row = height - 1; row >= 0; --row)
        encoder.RgbPixels(pixels + static_cast<std::size_t>(row) * rowBytes, width, bytesPerPixel);
}
