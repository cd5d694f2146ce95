// In-memory images, their resampling and their conversion to bitmaps.
#include "image/Img.h"

#include <cstring>
#include <new>

namespace {

// Bytes of one row, or -1 when a row would not fit an int.
long long RowBytes(long long width, int bitsPerPixel) {
    const long long bytes = bitsPerPixel == 1 ? (width + 7) / 8 : width * (bitsPerPixel / 8);
    return bytes > 2147483647LL ? -1 : bytes;
}

// The source indices [first, last) that target index i covers along an axis
// of src source pixels and dst target pixels: a box when shrinking, the
// nearest source pixel otherwise (at equal sizes, index i itself).
struct Span {
    unsigned long long first, last;
    bool operator==(const Span& o) const { return first == o.first && last == o.last; }
};

Span SpanOf(unsigned long long i, unsigned long long src, unsigned long long dst) {
    if (dst >= src) {
        const unsigned long long k = (2 * i + 1) * src / (2 * dst);
        return {k, k + 1};
    }
    return {i * src / dst, ((i + 1) * src + dst - 1) / dst};
}

// Pixel access by depth. Get reads channel c of pixel x of a row, Put
// stores a channel's mean (the row starts blank), Mean reduces a box sum.
struct Bits1 {
    static constexpr int kChannels = 1;
    static unsigned Get(const unsigned char* row, unsigned long long x, int) {
        return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    }
    static void Put(unsigned char* row, unsigned long long x, int, unsigned v) {
        if (v) row[x >> 3] = static_cast<unsigned char>(row[x >> 3] | (0x80u >> (x & 7)));
    }
    // Ink where at least half the box is ink, so thin lines survive shrinking.
    static unsigned Mean(unsigned long long sum, unsigned long long n) { return 2 * sum >= n; }
};

template <int Channels>
struct Bytes {
    static constexpr int kChannels = Channels;
    static unsigned Get(const unsigned char* row, unsigned long long x, int c) {
        return row[x * Channels + c];
    }
    static void Put(unsigned char* row, unsigned long long x, int c, unsigned v) {
        row[x * Channels + c] = static_cast<unsigned char>(v);
    }
    static unsigned Mean(unsigned long long sum, unsigned long long n) {
        return static_cast<unsigned>((sum + n / 2) / n);
    }
};

template <class Px>
void ResampleInto(const CImgBase& src, CImgBase& dst) {
    const unsigned long long sw = src.GetWidth(), sh = src.GetHeight();
    const unsigned long long dw = dst.GetWidth(), dh = dst.GetHeight();
    const std::size_t srcRow = static_cast<std::size_t>(src.GetBytesPerRow());
    const std::size_t dstRow = static_cast<std::size_t>(dst.GetBytesPerRow());
    const unsigned char* in = src.peekData();
    unsigned char* out = dst.peekData();
    Span previous{0, 0};
    for (unsigned long long j = 0; j < dh; ++j, out += dstRow) {
        const Span ys = SpanOf(j, sh, dh);
        // Enlarging repeats source rows: copy the row just made.
        if (j > 0 && ys == previous) {
            std::memcpy(out, out - dstRow, dstRow);
            continue;
        }
        previous = ys;
        for (unsigned long long i = 0; i < dw; ++i) {
            const Span xs = SpanOf(i, sw, dw);
            unsigned long long sum[Px::kChannels] = {};
            for (unsigned long long y = ys.first; y < ys.last; ++y) {
                const unsigned char* row = in + y * srcRow;
                for (unsigned long long x = xs.first; x < xs.last; ++x)
                    for (int c = 0; c < Px::kChannels; ++c) sum[c] += Px::Get(row, x, c);
            }
            const unsigned long long n = (ys.last - ys.first) * (xs.last - xs.first);
            for (int c = 0; c < Px::kChannels; ++c) Px::Put(out, i, c, Px::Mean(sum[c], n));
        }
    }
}

// Whether a pixel of the deeper images is below half intensity; colour is
// taken as the grey of its three components' mean.
bool Dark8(const unsigned char* p) { return 2 * p[0] < 255; }
bool Dark32(const unsigned char* p) { return 2 * (p[0] + p[1] + p[2]) < 3 * 255; }

template <int BytesPerPixel, bool (*Dark)(const unsigned char*)>
void ThresholdInto(const CImgBase& src, CImgBase& dst) {
    const std::size_t srcRow = static_cast<std::size_t>(src.GetBytesPerRow());
    const std::size_t dstRow = static_cast<std::size_t>(dst.GetBytesPerRow());
    const unsigned long long w = src.GetWidth();
    const unsigned char* in = src.peekData();
    unsigned char* out = dst.peekData();
    for (int y = 0; y < src.GetHeight(); ++y, in += srcRow, out += dstRow)
        for (unsigned long long x = 0; x < w; ++x)
            Bits1::Put(out, x, 0, Dark(in + x * BytesPerPixel));
}

} // namespace

CImgBase::CImgBase(int width, int height, int bitsPerPixel)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      bitsPerPixel_(bitsPerPixel),
      bytesPerRow_(0) {
    const long long row = RowBytes(width_, bitsPerPixel);
    const long long bytes = row < 0 ? -1 : row * height_; // both below 2^31
    if (bytes >= 0 && static_cast<unsigned long long>(bytes) <= kMaxBytes) {
        try {
            data_.resize(static_cast<std::size_t>(bytes));
            bytesPerRow_ = static_cast<int>(row);
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    width_ = height_ = 0;
}

CImgBase::~CImgBase() {}

IImg* CImgBase::Keep(std::unique_ptr<CImgBase> result) {
    if (!result || !result->peekData()) return nullptr;
    try {
        owned_.push_back(nullptr);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    owned_.back() = std::move(result);
    return owned_.back().get();
}

IImg* CImgBase::Resample(unsigned width, unsigned height, int* bitsPerPixel) {
    if (width == 0 || height == 0 || width > 2147483647u || height > 2147483647u ||
        !peekData())
        return nullptr;
    // At its own size the image is its own picture: nothing is copied, so an
    // image drawn at its size costs no memory beyond itself.
    if (static_cast<int>(width) == width_ && static_cast<int>(height) == height_) {
        if (bitsPerPixel) *bitsPerPixel = bitsPerPixel_;
        return this;
    }
    // The size is checked before anything is allocated: an absurd target must
    // not exhaust memory.
    const long long row = RowBytes(width, bitsPerPixel_);
    if (row < 0 || static_cast<unsigned long long>(row) * height > kMaxBytes) return nullptr;
    std::unique_ptr<CImgBase> result;
    try {
        result = MakeBlank(static_cast<int>(width), static_cast<int>(height));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!result || !result->peekData()) return nullptr;
    switch (bitsPerPixel_) {
    case 1: ResampleInto<Bits1>(*this, *result); break;
    case 8: ResampleInto<Bytes<1>>(*this, *result); break;
    case 32: ResampleInto<Bytes<4>>(*this, *result); break;
    default: return nullptr;
    }
    IImg* kept = Keep(std::move(result));
    if (kept && bitsPerPixel) *bitsPerPixel = bitsPerPixel_;
    return kept;
}

bool CImgBase::Owns(const IImg* image) const {
    if (image == this) return true;
    for (const std::unique_ptr<IImg>& result : owned_)
        if (result.get() == image) return true;
    return false;
}

CImg1* CImgBase::AsBitmap(IImg* image) {
    const CImgBase* source = dynamic_cast<const CImgBase*>(image);
    if (!source || !source->peekData()) return nullptr;
    // A bitmap of this image's own is already the picture; one of another
    // image is copied, so that what is returned lives as long as this image.
    if (CImg1* bitmap = dynamic_cast<CImg1*>(image))
        if (Owns(bitmap)) return bitmap;
    std::unique_ptr<CImgBase> bitmap;
    try {
        bitmap.reset(new CImg1(source->GetWidth(), source->GetHeight()));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!bitmap->peekData()) return nullptr;
    switch (source->GetBitsPerPixel()) {
    case 1: std::memcpy(bitmap->peekData(), source->peekData(), source->data_.size()); break;
    case 8: ThresholdInto<1, Dark8>(*source, *bitmap); break;
    case 32: ThresholdInto<4, Dark32>(*source, *bitmap); break;
    default: return nullptr;
    }
    return static_cast<CImg1*>(Keep(std::move(bitmap)));
}

CImg1::CImg1(int width, int height) : CImgBase(width, height, 1) {}
CImg1G4::CImg1G4(int width, int height) : CImgBase(width, height, 1) {}
CImg8::CImg8(int width, int height) : CImgBase(width, height, 8) {}
CImg32::CImg32(int width, int height) : CImgBase(width, height, 32) {}

std::unique_ptr<CImgBase> CImg1::MakeBlank(int width, int height) const {
    return std::unique_ptr<CImgBase>(new CImg1(width, height));
}
std::unique_ptr<CImgBase> CImg1G4::MakeBlank(int width, int height) const {
    return std::unique_ptr<CImgBase>(new CImg1G4(width, height));
}
std::unique_ptr<CImgBase> CImg8::MakeBlank(int width, int height) const {
    return std::unique_ptr<CImgBase>(new CImg8(width, height));
}
std::unique_ptr<CImgBase> CImg32::MakeBlank(int width, int height) const {
    return std::unique_ptr<CImgBase>(new CImg32(width, height));
}
