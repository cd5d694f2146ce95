// The floors: what writing the bytes alone costs, and what formatting the
// points alone costs, with nothing of a document around them.
#include <charconv>
#include <cstdio>
#include <vector>

#include "Peer.h"

namespace bench {
namespace {

// Block size for the filler writes and the formatting buffer alike.
const size_t kBlock = 64 * 1024;

class FwriteFloor : public Peer {
public:
    // The filler is the character '0' repeated.
    explicit FwriteFloor(long long bytes) : bytes_(bytes), block_(kBlock, '0') {}

    bool Draw(const char* path) override {
        FILE* f = std::fopen(path, "wb");
        if (!f) return false;
        bool ok = true;
        // Writes whole blocks and then the remainder, stopping at the first short write: 150000
        // bytes go as 65536, 65536 and 18928.
        for (long long left = bytes_; left > 0 && ok;) {
            const size_t n = left < static_cast<long long>(kBlock) ? static_cast<size_t>(left)
                                                                  : kBlock;
            ok = std::fwrite(block_.data(), 1, n, f) == n;
            left -= static_cast<long long>(n);
        }
        // fclose flushes, so its failure also makes Draw fail.
        return std::fclose(f) == 0 && ok;
    }

private:
    long long bytes_;
    std::vector<char> block_;
};

class ToCharsFloor : public Peer {
public:
    explicit ToCharsFloor(const Scene& scene) : scene_(scene), buffer_(kBlock) {}

    bool Draw(const char* path) override {
        FILE* f = std::fopen(path, "wb");
        if (!f) return false;
        // Room for the longest line: two ints, a space and " L\n".
        const size_t kLongest = 2 * 11 + 4;
        char* const begin = buffer_.data();
        char* const end = begin + buffer_.size();
        char* p = begin;
        bool ok = true;
        const IntPtT* point = scene_.paths.points.data();
        for (const int size : scene_.paths.sizes) {
            for (int k = 0; k < size; ++k, ++point) {
                // The buffer is written out before fewer than kLongest bytes remain, so to_chars
                // always has room; a failed write is remembered in ok while formatting goes on.
                if (static_cast<size_t>(end - p) < kLongest) {
                    ok = std::fwrite(begin, 1, static_cast<size_t>(p - begin), f) ==
                             static_cast<size_t>(p - begin) && ok;
                    p = begin;
                }
                p = std::to_chars(p, end, point->x).ptr;
                *p++ = ' ';
                p = std::to_chars(p, end, point->y).ptr;
                *p++ = ' ';
                *p++ = k == 0 ? 'M' : 'L';
                *p++ = '\n';
            }
        }
        // Writes whatever is left in the buffer at the end.
        ok = std::fwrite(begin, 1, static_cast<size_t>(p - begin), f) ==
                 static_cast<size_t>(p - begin) && ok;
        return std::fclose(f) == 0 && ok;
    }

private:
    const Scene& scene_;
    std::vector<char> buffer_;
};

} // namespace

std::unique_ptr<Peer> MakeFwriteFloor(long long bytes) {
    return std::unique_ptr<Peer>(new FwriteFloor(bytes));
}

std::unique_ptr<Peer> MakeToCharsFloor(const Scene& scene) {
    return std::unique_ptr<Peer>(new ToCharsFloor(scene));
}

} // namespace bench
