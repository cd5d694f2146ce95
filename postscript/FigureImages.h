// Sample encoders of figure documents, which are read by interpreters that
// have the FlateDecode filter. A colour image's samples are deflated (after
// the PNG Up predictor) and written as ASCII85 text. A bitmap keeps the page
// document's trimmed tiles, but their whole text goes through the same
// filters and the document runs it as a program, so blank space costs
// nothing and inked tiles a fraction of their hexadecimal.
#ifndef PSDEVICE_POSTSCRIPT_FIGUREIMAGES_H
#define PSDEVICE_POSTSCRIPT_FIGUREIMAGES_H

#include <cstddef>

#include "postscript/FlateAscii85.h"
#include "postscript/SampleEncoder.h"

class DocumentWriter;

// The compressor's text, into the document.
class DocumentText final : public TextSink {
public:
    explicit DocumentText(DocumentWriter& out) : out_(out) {}
    void Emit(const char* text, std::size_t length) override;

private:
    DocumentWriter& out_;
};

// RGB samples, rows of a fixed length, deflated and written as ASCII85 text
// ending in "~>". The document reads them with
//   currentfile /ASCII85Decode filter
//   << /Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns width >> /FlateDecode filter
class FlateSampleEncoder final : public SampleEncoder {
public:
    explicit FlateSampleEncoder(DocumentWriter& out) : text_(out), flate_(text_) {}
    // Rows of width pixels. False, with nothing written, when the compressor
    // cannot have its memory.
    bool Start(int width, int height);
    void RgbPixels(const unsigned char* pixels, int count, int bytesPerPixel) override;
    void Bytes(const unsigned char* bytes, std::size_t count) override;
    void EndRow() override {} // rows are of a known length
    void Program(const char*, std::size_t) override {} // samples only
    // Pads what was not given with zeros and ends the text.
    void Finish() { flate_.Finish(); }

private:
    // Room for samples in the row being filled; a full row is compressed.
    unsigned char* Room();
    void Filled(std::size_t n);

    DocumentText text_;
    FlateAscii85 flate_;
    std::size_t rowBytes_ = 0;
    std::size_t filled_ = 0;
};

// A bitmap's tile text (each tile's T line and its rows in hexadecimal)
// compressed as one program. The first text starts the stream, with the line
// that has the interpreter run it; Finish ends it; nothing given, nothing
// written. Should the compressor not get its memory, the text is written as
// it is, which the document runs just as well.
class CompressedTiles final : public SampleEncoder {
public:
    explicit CompressedTiles(DocumentWriter& out) : out_(out), text_(out), flate_(text_) {}
    void RgbPixels(const unsigned char*, int, int) override {} // bitmaps only
    void Bytes(const unsigned char* bytes, std::size_t count) override;
    void EndRow() override { Program("\n", 1); }
    void Program(const char* text, std::size_t length) override;
    // Ends the stream. True when text went through the filters.
    bool Finish();

private:
    enum class State { Idle, Compressing, Plain };
    DocumentWriter& out_;
    DocumentText text_;
    FlateAscii85 flate_;
    State state_ = State::Idle;
};

#endif
