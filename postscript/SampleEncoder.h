// Image samples on their way into the document. The raster writers push raw
// sample bytes into an encoder, which turns them into the document's text:
// hexadecimal digits today, another encoding (a compressed one) through the
// same calls.
#ifndef PSDEVICE_POSTSCRIPT_SAMPLEENCODER_H
#define PSDEVICE_POSTSCRIPT_SAMPLEENCODER_H

#include <cstddef>

class DocumentWriter;

class SampleEncoder {
public:
    virtual ~SampleEncoder() = default;
    // count pixels of bytesPerPixel bytes each; the first three of a pixel
    // (red, green, blue) are its samples, the rest is skipped.
    virtual void RgbPixels(const unsigned char* pixels, int count, int bytesPerPixel) = 0;
    // Sample bytes taken as they are (the rows of a bitmap).
    virtual void Bytes(const unsigned char* bytes, std::size_t count) = 0;
    // The end of a row of samples, where the encoding marks one.
    virtual void EndRow() = 0;
    // Program text between samples, where the encoding carries it (the
    // line that paints a bitmap's tile before the tile's rows).
    virtual void Program(const char* text, std::size_t length) = 0;
};

// Two lower-case hexadecimal digits a sample byte. RGB pixels run on in
// lines of pixelsPerLine pixels, a newline before each pixel that does not
// fit (never at the start or the end); each row of bytes ends its line.
class HexSampleEncoder final : public SampleEncoder {
public:
    HexSampleEncoder(DocumentWriter& out, int pixelsPerLine)
        : out_(out), pixelsPerLine_(pixelsPerLine) {}
    void RgbPixels(const unsigned char* pixels, int count, int bytesPerPixel) override;
    void Bytes(const unsigned char* bytes, std::size_t count) override;
    void EndRow() override;
    void Program(const char* text, std::size_t length) override;

private:
    DocumentWriter& out_;
    int pixelsPerLine_;
    int onLine_ = 0; // pixels on the current line; runs on across rows
};

#endif
