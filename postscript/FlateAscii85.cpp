#include "postscript/FlateAscii85.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Compressed bytes are collected in a block of this size and then turned into
// text: 4 bytes make 5 characters, 16 groups (80 characters) a line.
constexpr std::size_t kBlock = 32 * 1024;
constexpr int kGroupsPerLine = 16;
// The most text one block makes: 5 characters a group, a line feed and
// perhaps a leading space a line, and the end "~>\n".
constexpr std::size_t kTextCapacity =
    kBlock / 4 * 5 + 2 * (kBlock / 4 / kGroupsPerLine + 2) + 16;

unsigned char Paeth(unsigned char a, unsigned char b, unsigned char c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// The filtered row of one PNG filter type; out[0] takes the type.
void FilterRow(int type, const unsigned char* row, const unsigned char* above, std::size_t n,
               std::size_t bpp, unsigned char* out) {
    out[0] = static_cast<unsigned char>(type);
    unsigned char* o = out + 1;
    switch (type) {
    case 1:
        for (std::size_t i = 0; i < n; ++i)
            o[i] = static_cast<unsigned char>(row[i] - (i >= bpp ? row[i - bpp] : 0));
        break;
    case 2:
        for (std::size_t i = 0; i < n; ++i) o[i] = static_cast<unsigned char>(row[i] - above[i]);
        break;
    case 3:
        for (std::size_t i = 0; i < n; ++i)
            o[i] = static_cast<unsigned char>(
                row[i] - ((i >= bpp ? row[i - bpp] : 0) + above[i]) / 2);
        break;
    case 4:
        for (std::size_t i = 0; i < n; ++i)
            o[i] = static_cast<unsigned char>(
                row[i] - Paeth(i >= bpp ? row[i - bpp] : 0, above[i],
                               i >= bpp ? above[i - bpp] : 0));
        break;
    default: std::memcpy(o, row, n); break;
    }
}

// How large a filtered row looks to the compressor: the sum of the bytes
// read as signed values, the usual guess.
unsigned long Weight(const unsigned char* filtered, std::size_t n) {
    unsigned long sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int v = static_cast<signed char>(filtered[i]);
        sum += static_cast<unsigned long>(v < 0 ? -v : v);
    }
    return sum;
}

// Heap blocks that a failed allocation leaves null instead of throwing.
std::unique_ptr<unsigned char[]> Bytes(std::size_t n) {
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[n]);
}
} // namespace

struct FlateAscii85::State {
    z_stream z{};
    bool zOpen = false;
    bool finished = false;
    Settings settings;
    std::size_t rowBytes = 0;
    long long rows = 0;
    long long taken = 0;
    std::unique_ptr<unsigned char[]> row, above, filtered, trial, out;
    std::unique_ptr<char[]> text;
    // Compressed bytes not yet in a whole group of 4.
    unsigned char carry[4] = {};
    std::size_t carried = 0;
    int groupsOnLine = 0;

    ~State() {
        if (zOpen) deflateEnd(&z);
    }
};

FlateAscii85::FlateAscii85(TextSink& sink) : sink_(sink) {}
FlateAscii85::~FlateAscii85() = default;

bool FlateAscii85::StartBytes(const Settings& settings) {
    Settings plain = settings;
    plain.predictor = 0;
    return Start(0, 0, plain);
}

void FlateAscii85::Write(const void* data, std::size_t length) {
    State* s = state_.get();
    if (!s || s->finished || s->rowBytes != 0 || length == 0) return;
    Deflate(static_cast<const unsigned char*>(data), length, Z_NO_FLUSH);
}

bool FlateAscii85::Start(std::size_t rowBytes, long long rows, const Settings& settings) {
    state_.reset();
    textBytes_ = 0;
    std::unique_ptr<State> s(new (std::nothrow) State);
    // A row of a gigabyte is beyond any image the device draws.
    if (!s || rows < 0 || rowBytes > (std::size_t(1) << 30)) return false;
    if (rowBytes == 0) rows = 0; // a stream of bytes
    s->settings = settings;
    s->rowBytes = rowBytes;
    s->rows = rows;
    s->row = Bytes(rowBytes > 0 ? rowBytes : 1);
    s->out = Bytes(kBlock);
    s->text.reset(new (std::nothrow) char[kTextCapacity]);
    if (!s->row || !s->out || !s->text) return false;
    if (settings.predictor != 0 && rowBytes > 0) {
        s->above = Bytes(rowBytes);
        s->filtered = Bytes(rowBytes + 1);
        if (settings.predictor == 5) s->trial = Bytes(rowBytes + 1);
        if (!s->above || !s->filtered || (settings.predictor == 5 && !s->trial)) return false;
        std::memset(s->above.get(), 0, rowBytes); // the row above the first is zeros
    }
    if (deflateInit2(&s->z, settings.level, Z_DEFLATED, 15, 8, settings.strategy) != Z_OK)
        return false;
    s->zOpen = true;
    s->z.next_out = s->out.get();
    s->z.avail_out = kBlock;
    state_ = std::move(s);
    return true;
}

unsigned char* FlateAscii85::NextRow() {
    if (!state_ || state_->finished || state_->taken >= state_->rows) return nullptr;
    return state_->row.get();
}

void FlateAscii85::Row(const unsigned char* row) {
    unsigned char* into = NextRow();
    if (!into) return;
    std::memcpy(into, row, state_->rowBytes);
    PutRow();
}

void FlateAscii85::PutRow() {
    State* s = state_.get();
    if (!s || s->finished || s->taken >= s->rows) return;
    ++s->taken;
    if (!s->filtered) {
        Deflate(s->row.get(), s->rowBytes, Z_NO_FLUSH);
        return;
    }
    Filter();
    Deflate(s->filtered.get(), s->rowBytes + 1, Z_NO_FLUSH);
    // The row just written is the one above the next.
    std::swap(s->row, s->above);
}

void FlateAscii85::Filter() {
    State* s = state_.get();
    const std::size_t n = s->rowBytes;
    const std::size_t bpp = static_cast<std::size_t>(s->settings.bytesPerPixel > 0
                                                         ? s->settings.bytesPerPixel
                                                         : 1);
    if (s->settings.predictor != 5) {
        FilterRow(s->settings.predictor, s->row.get(), s->above.get(), n, bpp,
                  s->filtered.get());
        return;
    }
    unsigned long best = 0;
    for (int type = 0; type <= 4; ++type) {
        FilterRow(type, s->row.get(), s->above.get(), n, bpp, s->trial.get());
        const unsigned long weight = Weight(s->trial.get() + 1, n);
        if (type == 0 || weight < best) {
            best = weight;
            std::swap(s->trial, s->filtered);
        }
    }
}

void FlateAscii85::Finish() {
    State* s = state_.get();
    if (!s || s->finished) return;
    // Rows not given: zeros, so the interpreter finds every sample it expects.
    while (s->taken < s->rows) {
        std::memset(s->row.get(), 0, s->rowBytes);
        PutRow();
    }
    Deflate(nullptr, 0, Z_FINISH);
    Encode(s->out.get(), kBlock - s->z.avail_out, true);
    s->finished = true;
    deflateEnd(&s->z);
    s->zOpen = false;
}

void FlateAscii85::Deflate(const unsigned char* data, std::size_t length, int flush) {
    State* s = state_.get();
    s->z.next_in = const_cast<unsigned char*>(data);
    s->z.avail_in = static_cast<uInt>(length);
    for (;;) {
        const int status = deflate(&s->z, flush);
        if (s->z.avail_out == 0) {
            Encode(s->out.get(), kBlock, false);
            s->z.next_out = s->out.get();
            s->z.avail_out = kBlock;
            continue;
        }
        // Room is left: the input is taken (or, at the end, the stream is
        // complete); any other answer means no progress can be made.
        if (flush != Z_FINISH || status != Z_OK) break;
    }
}

namespace {
// One group of 4 bytes as 5 characters; "z" alone for 4 zero bytes.
inline std::size_t Group(unsigned long v, char* out) {
    if (v == 0) {
        out[0] = 'z';
        return 1;
    }
    out[4] = static_cast<char>('!' + v % 85);
    v /= 85;
    out[3] = static_cast<char>('!' + v % 85);
    v /= 85;
    out[2] = static_cast<char>('!' + v % 85);
    v /= 85;
    out[1] = static_cast<char>('!' + v % 85);
    out[0] = static_cast<char>('!' + v / 85);
    return 5;
}

inline unsigned long Big(const unsigned char* p) {
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}
} // namespace

void FlateAscii85::Encode(const unsigned char* data, std::size_t length, bool last) {
    State* s = state_.get();
    char* const text = s->text.get();
    std::size_t used = 0;
    // Starts a line unless this is the first; a line that would begin with
    // '%' is read by document-structure parsers as a comment, so it begins
    // with a space, which the decoder skips.
    auto put = [&](const char* group, std::size_t n) {
        if (s->groupsOnLine == kGroupsPerLine) {
            text[used++] = '\n';
            s->groupsOnLine = 0;
        }
        if (s->groupsOnLine == 0 && group[0] == '%') text[used++] = ' ';
        std::memcpy(text + used, group, n);
        used += n;
        ++s->groupsOnLine;
    };
    char group[5];
    std::size_t i = 0;
    // A group begun in the last block.
    while (s->carried > 0 && s->carried < 4 && i < length) s->carry[s->carried++] = data[i++];
    if (s->carried == 4) {
        put(group, Group(Big(s->carry), group));
        s->carried = 0;
    }
    for (; i + 4 <= length; i += 4) put(group, Group(Big(data + i), group));
    while (i < length) s->carry[s->carried++] = data[i++];
    if (last) {
        // The last 1 to 3 bytes: padded with zeros, written as 2 to 4 characters.
        if (s->carried > 0) {
            std::memset(s->carry + s->carried, 0, 4 - s->carried);
            unsigned long v = Big(s->carry);
            char five[5];
            for (int k = 4; k >= 0; --k) {
                five[k] = static_cast<char>('!' + v % 85);
                v /= 85;
            }
            put(five, s->carried + 1);
            s->carried = 0;
        }
        std::memcpy(text + used, "~>\n", 3);
        used += 3;
    }
    if (used > 0) sink_.Emit(text, used);
    textBytes_ += used;
}
