// The document writer: every byte of a document goes through it. It owns the
// stream (a file or a pipe) and one buffer, allocated once on the heap, that
// text is gathered in and handed to the stream in large blocks. Any failure
// to write is remembered until the close reports it.
#ifndef PSDEVICE_POSTSCRIPT_DOCUMENTWRITER_H
#define PSDEVICE_POSTSCRIPT_DOCUMENTWRITER_H

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

#include "framework/Export.h"

class PSDEVICE_API DocumentWriter {
public:
    // Large blocks keep the number of writes low: each costs the system a
    // fixed amount besides its bytes, which shows in image-heavy documents.
    static constexpr std::size_t kCapacity = 1024 * 1024;

    // Opens the output: a file of that name, or a pipe into that command.
    // False when it cannot be opened (nothing is then connected).
    bool Open(const char* name, bool pipe);
    // Whether an output is open.
    bool Connected() const { return channel_ && channel_->stream; }
    // Whether no copy of the device shares this document: the last owner
    // finishes a document that nobody closed.
    bool SoleOwner() const { return channel_.use_count() == 1; }
    // From here on the document's bytes go out: the page is open. Before,
    // whatever is written is dropped, so nothing precedes the header.
    void BeginPage() {
        if (channel_) channel_->pageOpen = true;
    }
    // Whether a page is open: the one test of whether drawing writes anything.
    bool PageOpen() const { return channel_ && channel_->pageOpen; }

    // Fixed text, written as it is.
    void Text(const char* text) { Bytes(text, std::strlen(text)); }
    void Bytes(const char* bytes, std::size_t length) {
        char* p = Room(length <= kCapacity ? length : 0);
        if (!p) return;
        if (length > kCapacity) {
            WriteThrough(bytes, length);
            return;
        }
        std::memcpy(p, bytes, length);
        Commit(p + length);
    }
    // One formatted line, reals printed with a full stop whatever the locale;
    // a line of any length is written whole.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // "x y M\n" or "x y L\n": a point of a path, as "%ld %ld M\n" prints it.
    void Point(int x, int y, char op) {
        char* p = Room(kMaxPointLine);
        if (!p) return;
        p = Integer(p, x);
        *p++ = ' ';
        p = Integer(p, y);
        *p++ = ' ';
        *p++ = op;
        *p++ = '\n';
        Commit(p);
    }
    void MoveTo(int x, int y) { Point(x, y, 'M'); }
    void LineTo(int x, int y) { Point(x, y, 'L'); }

    // The hot paths' access to the buffer: at least n free bytes (n at most
    // kCapacity) to format into, then Commit with the end of what was put
    // there. Null while no page is open: nothing is to be written.
    char* Room(std::size_t n) {
        if (!PageOpen()) return nullptr;
        Channel& c = *channel_;
        if (c.used + n > kCapacity) Drain(c);
        return c.buffer.get() + c.used;
    }
    void Commit(const char* end) {
        Channel& c = *channel_;
        const std::size_t now = static_cast<std::size_t>(end - c.buffer.get());
        c.offset += now - c.used;
        c.used = now;
    }

    // Bytes written into the document so far (its current offset).
    unsigned long long Offset() const { return channel_ ? channel_->offset : 0; }
    // Whether some byte could not be written.
    bool Failed() const { return channel_ && channel_->failed; }
    // Whether the output is a regular file, whose bytes already written can
    // be revisited (a figure's header amended at the close); false for a
    // pipe, a special file or no output.
    bool Seekable() const;
    // Hands the buffered bytes to the stream (readers of the file, e.g. tests,
    // see everything written so far). The writer does this itself when the
    // buffer fills and at the close; no drawing code needs it.
    void Flush();
    // Writes length bytes over those the document has at offset, which it
    // has written already, e.g. a header line reserved at a fixed width. Only
    // a file that can seek takes it: false for a pipe, a special file, or an
    // offset beyond what was written; the document is then left as it is.
    bool Overwrite(unsigned long long offset, const char* bytes, std::size_t length);
    // Writes out what is buffered and closes the output. True only when every
    // byte reached the output and the close succeeded (for a pipe: the
    // command exited with 0). Nothing is connected afterwards.
    bool Close();

    // Writes v in decimal at p, as "%ld" prints it; returns the end.
    static char* Integer(char* p, long v) {
        unsigned long u = v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
        if (v < 0) *p++ = '-';
        char digits[20];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        while (n > 0) *p++ = digits[--n];
        return p;
    }

private:
    // The output and its buffer. Copies of a device share one document, as
    // they share its stream, so the channel is shared too; the last owner
    // hands the buffered bytes to the stream even when nobody closes it.
    struct Channel {
        ~Channel();
        std::FILE* stream = nullptr;
        bool pipe = false;
        bool pageOpen = false;
        bool failed = false;
        std::size_t used = 0;
        unsigned long long offset = 0;
        std::unique_ptr<char[]> buffer;
    };
    static constexpr std::size_t kMaxPointLine = 2 * 11 + 4; // two ints, " ", " M\n"

    // Hands the buffer to the stream and empties it.
    static void Drain(Channel& c);
    // A block larger than the buffer goes straight to the stream.
    void WriteThrough(const char* bytes, std::size_t length);

    std::shared_ptr<Channel> channel_;
};

#endif
