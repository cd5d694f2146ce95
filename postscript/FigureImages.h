// Images in figure documents, which are read by interpreters that have the
// FlateDecode filter. A colour image is one image dictionary whose samples
// are deflated (after the PNG Up predictor) and written as ASCII85 text. A
// bitmap keeps the page document's trimmed tiles, but their whole text goes
// through the same filters and the document runs it as a program, so blank
// space costs nothing and inked tiles cost a fraction of their hexadecimal.
#ifndef PSDEVICE_POSTSCRIPT_FIGUREIMAGES_H
#define PSDEVICE_POSTSCRIPT_FIGUREIMAGES_H

#include <cstddef>

#include "postscript/FlateAscii85.h"

// Writes a colour image of width x height 4-byte pixels (red, green, blue and
// a byte not read; rows top first, 4 x width bytes apart) with its lower left
// corner at (x, y), scaled to fittedWidth x fittedHeight: "gsave", the image
// and its samples, "grestore". Reals are printed as the numeric locale has
// them, so the caller holds the guard. False, with nothing written, when the
// compressor cannot have its memory.
bool WriteFigureColourImage(TextSink& document, const unsigned char* pixels, int width,
                            int height, int x, int y, unsigned fittedWidth, unsigned fittedHeight);

// Program text on its way into a figure: the first text starts a compressed
// stream (with the line that has the interpreter run it) and Finish ends it.
// Nothing given, nothing written. Should the compressor not get its memory,
// the text is written as it is, which the document runs just as well.
class CompressedProgram final : public TextSink {
public:
    explicit CompressedProgram(TextSink& document) : document_(document), flate_(document) {}
    void Emit(const char* text, std::size_t length) override;
    // Ends the stream. True when the text went through the filters.
    bool Finish();

private:
    enum class State { Idle, Compressing, Plain };
    TextSink& document_;
    FlateAscii85 flate_;
    State state_ = State::Idle;
};

#endif
