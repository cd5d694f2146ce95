// Compressed image samples for documents read by interpreters that have the
// FlateDecode filter: raw sample rows in; deflate (zlib format), optionally
// after a PNG predictor; ASCII85 text out, in lines, to a sink. Rows are
// compressed and handed on as they come, so memory is flat in the number of
// rows: a few row buffers, the compressor's state, a 32 KiB block of
// compressed bytes and the text made of it.
//
// The document reads the text back with
//   currentfile /ASCII85Decode filter /FlateDecode filter
// (with << /Predictor 15 /Colors c /BitsPerComponent b /Columns w >> when a
// predictor is on). The text always ends in "~>" and always carries exactly
// the rows announced: a source that stops early is padded with zero rows, so
// the interpreter's image ends where the document expects it to.
#ifndef PSDEVICE_POSTSCRIPT_FLATEASCII85_H
#define PSDEVICE_POSTSCRIPT_FLATEASCII85_H

#include <cstddef>
#include <memory>

// Where the text goes.
class TextSink {
public:
    virtual void Emit(const char* text, std::size_t length) = 0;

protected:
    ~TextSink() = default;
};

class FlateAscii85 {
public:
    struct Settings {
        int level = 1;          // zlib's 0 to 9
        int strategy = 0;       // zlib's Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE, ...
        // 0: no predictor; else the PNG filter chosen for every row: 1 Sub,
        // 2 Up, 3 Average, 4 Paeth, 5 the one whose output looks smallest.
        int predictor = 0;
        int bytesPerPixel = 1;  // the predictor's step (3 for RGB, 1 for masks)
    };

    explicit FlateAscii85(TextSink& sink);
    ~FlateAscii85();
    FlateAscii85(const FlateAscii85&) = delete;
    FlateAscii85& operator=(const FlateAscii85&) = delete;

    // Prepares a stream of rows of rowBytes bytes. False when the memory for
    // it cannot be had; nothing has been written then.
    bool Start(std::size_t rowBytes, long long rows, const Settings& settings);
    // Prepares a stream of bytes without rows (program text, say); no
    // predictor, no padding.
    bool StartBytes(const Settings& settings);
    // Compresses bytes of a stream started with StartBytes.
    void Write(const void* data, std::size_t length);
    // The buffer the next row is put into (rowBytes bytes), or null once every
    // announced row has been taken.
    unsigned char* NextRow();
    // Compresses the row put into NextRow's buffer.
    void PutRow();
    // Copies and compresses one row.
    void Row(const unsigned char* row);
    // Pads the rows not given with zeros, ends the compressed stream and
    // writes the text's end "~>" and a line feed. Further calls do nothing.
    void Finish();

    // Text bytes written since Start.
    unsigned long long TextBytes() const { return textBytes_; }

private:
    void Deflate(const unsigned char* data, std::size_t length, int flush);
    void Encode(const unsigned char* data, std::size_t length, bool last);
    void Filter();

    TextSink& sink_;
    struct State;
    std::unique_ptr<State> state_;
    unsigned long long textBytes_ = 0;
};

#endif
