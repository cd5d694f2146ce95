// A block buffer for the hot paths (point lists, image samples): lines are
// formatted into a large buffer and written to the stream in blocks, with the
// same bytes the line-by-line writers would produce.
#ifndef PSDEVICE_POSTSCRIPT_BLOCKWRITER_H
#define PSDEVICE_POSTSCRIPT_BLOCKWRITER_H

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "host/OshFile.h"

class BlockWriter {
public:
    explicit BlockWriter(FILE* stream) : stream_(stream) {}
    ~BlockWriter() { Flush(); }
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // Makes room for n more bytes (n at most kCapacity).
    void Reserve(std::size_t n) {
        if (used_ + n > kCapacity) Flush();
    }

    void Text(const char* text, std::size_t length) {
        if (length > kCapacity) {
            Flush();
            osh_fwrite(text, length, stream_);
            return;
        }
        Reserve(length);
        std::memcpy(buffer_ + used_, text, length);
        used_ += length;
    }
    void Text(const char* text) { Text(text, std::strlen(text)); }

    // "x y M\n" and "x y L\n", the integers as "%ld" prints them.
    void Point(int x, int y, char op) {
        Reserve(kMaxPointLine);
        char* p = buffer_ + used_;
        p = Integer(p, x);
        *p++ = ' ';
        p = Integer(p, y);
        *p++ = ' ';
        *p++ = op;
        *p++ = '\n';
        used_ = static_cast<std::size_t>(p - buffer_);
    }
    void MoveTo(const int x, const int y) { Point(x, y, 'M'); }
    void LineTo(const int x, const int y) { Point(x, y, 'L'); }

    void Flush() {
        if (used_ > 0) osh_fwrite(buffer_, used_, stream_);
        used_ = 0;
    }

    // Writes v in decimal at p; returns the end.
    static char* Integer(char* p, int v) {
        unsigned long u = v < 0 ? 0UL - static_cast<unsigned long>(static_cast<long>(v))
                                : static_cast<unsigned long>(v);
        if (v < 0) *p++ = '-';
        char digits[12];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        while (n > 0) *p++ = digits[--n];
        return p;
    }

    static constexpr std::size_t kCapacity = 64 * 1024;

private:
    static constexpr std::size_t kMaxPointLine = 2 * 11 + 4; // two ints, " ", " M\n"
    FILE* stream_;
    std::size_t used_ = 0;
    char buffer_[kCapacity];
};

#endif
