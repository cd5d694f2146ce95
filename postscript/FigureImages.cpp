#include "postscript/FigureImages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// zlib's level 1 with the Up predictor: as small as any predictor on both
// photographs and synthetic pictures, at a fraction of higher levels' time
// (docs/benchmarks.md has the figures).
FlateAscii85::Settings ColourSettings() {
    FlateAscii85::Settings s;
    s.level = 1;
    s.predictor = 2;
    s.bytesPerPixel = 3;
    return s;
}

// Tile text is small and repetitive: level 6 takes a fifth of what level 1
// leaves, in well under a millisecond for a sparse page.
FlateAscii85::Settings ProgramSettings() {
    FlateAscii85::Settings s;
    s.level = 6;
    return s;
}

void Line(TextSink& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(TextSink& out, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n > 0) out.Emit(line, static_cast<std::size_t>(n) < sizeof line ? n : sizeof line - 1);
}

void Text(TextSink& out, const char* text) { out.Emit(text, std::strlen(text)); }

} // namespace

bool WriteFigureColourImage(TextSink& document, const unsigned char* pixels, int width,
                            int height, int x, int y, unsigned fittedWidth, unsigned fittedHeight) {
    if (!pixels || width < 1 || height < 1) return false;
    FlateAscii85 flate(document);
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
    if (!flate.Start(rowBytes, height, ColourSettings())) return false;

    Text(document, "gsave\n/DeviceRGB setcolorspace\n");
    Line(document, "%d %d translate\n", x, y);
    Line(document, "%f %f scale\n", static_cast<double>(fittedWidth),
         static_cast<double>(fittedHeight));
    // The text filter is kept on the stack: once the image has its samples,
    // flushfile reads what is left of the data (the end of the compressed
    // stream and "~>"), so the document goes on after it.
    Text(document, "currentfile /ASCII85Decode filter\n");
    // Row 0 at the bottom of the unit square, as in page documents, so the
    // rows are written last row in memory first.
    Line(document,
         "<< /ImageType 1 /Width %d /Height %d /BitsPerComponent 8 /Decode [0 1 0 1 0 1] "
         "/ImageMatrix [%d 0 0 %d 0 0] >>\n",
         width, height, width, height);
    Line(document,
         "dup /DataSource 3 index << /Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns %d >> "
         "/FlateDecode filter put\n",
         width);
    Text(document, "{image flushfile} exec\n");
    const std::size_t stride = 4 * static_cast<std::size_t>(width);
    for (int row = height - 1; row >= 0; --row) {
        const unsigned char* p = pixels + static_cast<std::size_t>(row) * stride;
        unsigned char* out = flate.NextRow();
        for (int i = 0; i < width; ++i, p += 4, out += 3) {
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
        }
        flate.PutRow();
    }
    flate.Finish();
    Text(document, "grestore\n");
    return true;
}

void CompressedProgram::Emit(const char* text, std::size_t length) {
    if (length == 0) return;
    if (state_ == State::Idle) {
        if (flate_.StartBytes(ProgramSettings())) {
            // Read inside one procedure: the data follow the line that runs it.
            Text(document_,
                 "{currentfile /ASCII85Decode filter dup /FlateDecode filter cvx exec flushfile} "
                 "exec\n");
            state_ = State::Compressing;
        } else {
            state_ = State::Plain;
        }
    }
    if (state_ == State::Compressing)
        flate_.Write(text, length);
    else
        document_.Emit(text, length);
}

bool CompressedProgram::Finish() {
    if (state_ != State::Compressing) return false;
    flate_.Finish();
    state_ = State::Idle;
    return true;
}
