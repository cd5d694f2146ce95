// The raster image library: an abstract image and in-memory images of 1, 8
// and 32 bits a pixel. Rows are stored top row first.
#ifndef PSDEVICE_IMAGE_IMG_H
#define PSDEVICE_IMAGE_IMG_H

#include <cstddef>
#include <memory>
#include <vector>

#include "framework/Export.h"

class CImg1;

class PSDEVICE_API IImg {
public:
    virtual ~IImg() {}
    virtual int GetBitsPerPixel() const = 0;
    virtual int GetMinX() const = 0;
    virtual int GetMinY() const = 0;
    virtual int GetMaxX() const = 0;
    virtual int GetMaxY() const = 0;
    // An image of the same depth resampled to width x height: each target
    // pixel averages the box of source pixels it covers when shrinking and
    // takes the nearest source pixel when enlarging; at the image's own size
    // the result is the image itself, the same picture bit for bit.
    // *bitsPerPixel (when not null) receives the depth of the result. The
    // result stays owned by this image and is released with it. Null when
    // the size is 0, when the image holds no pixels, or when the result
    // cannot be allocated.
    virtual IImg* Resample(unsigned width, unsigned height, int* bitsPerPixel) = 0;
    // A 1-bit picture of image (normally the result of Resample on this
    // image): for the deeper images a bit is set where the picture is below
    // half intensity (dark is ink); a 1-bit image keeps its bits. A CImg1
    // that is this image or one of its results is returned as it is; any
    // other picture is converted into a bitmap owned by this image and
    // released with it. Null for a null image, an image of another library,
    // or one that cannot be allocated.
    virtual CImg1* AsBitmap(IImg* image) = 0;
};

// Common storage of the in-memory images.
class PSDEVICE_API CImgBase : public IImg {
public:
    // The most pixel storage one image takes. A larger image (or one whose
    // storage cannot be allocated) is made empty: no pixels, peekData() null.
    static constexpr std::size_t kMaxBytes = std::size_t(1) << 30;

    ~CImgBase() override;
    int GetMinX() const override { return 0; }
    int GetMinY() const override { return 0; }
    int GetMaxX() const override { return width_ - 1; }
    int GetMaxY() const override { return height_ - 1; }
    int GetBitsPerPixel() const override { return bitsPerPixel_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetBytesPerRow() const { return bytesPerRow_; }
    // First byte of the rows; null for an empty image.
    unsigned char* peekData() { return data_.empty() ? nullptr : data_.data(); }
    const unsigned char* peekData() const { return data_.empty() ? nullptr : data_.data(); }

    IImg* Resample(unsigned width, unsigned height, int* bitsPerPixel) override;
    CImg1* AsBitmap(IImg* image) override;

protected:
    CImgBase(int width, int height, int bitsPerPixel);
    CImgBase(const CImgBase&) = delete;
    CImgBase& operator=(const CImgBase&) = delete;

    // A blank image of this class at the given size.
    virtual std::unique_ptr<CImgBase> MakeBlank(int width, int height) const = 0;

private:
    // Whether image is this image or one of its results.
    bool Owns(const IImg* image) const;
    // Keeps a result of Resample or AsBitmap until this image goes; null (and
    // nothing kept) when it holds no pixels or cannot be kept.
    IImg* Keep(std::unique_ptr<CImgBase> result);

    int width_;
    int height_;
    int bitsPerPixel_;
    int bytesPerRow_;
    std::vector<unsigned char> data_;
    std::vector<std::unique_ptr<IImg>> owned_; // results of Resample and AsBitmap
};

// 1 bit a pixel; the most significant bit of a byte is the leftmost pixel; a
// set bit is ink. Rows are (width + 7) / 8 bytes.
class PSDEVICE_API CImg1 : public CImgBase {
public:
    CImg1(int width, int height);

protected:
    std::unique_ptr<CImgBase> MakeBlank(int width, int height) const override;
};

// 1 bit a pixel, as a fax-coded image holds it once decoded.
class PSDEVICE_API CImg1G4 : public CImgBase {
public:
    CImg1G4(int width, int height);

protected:
    std::unique_ptr<CImgBase> MakeBlank(int width, int height) const override;
};

// 8 bits a pixel (grey levels, 0 black to 255 white).
class PSDEVICE_API CImg8 : public CImgBase {
public:
    CImg8(int width, int height);

protected:
    std::unique_ptr<CImgBase> MakeBlank(int width, int height) const override;
};

// 4 bytes a pixel: red, green, blue, unused.
class PSDEVICE_API CImg32 : public CImgBase {
public:
    CImg32(int width, int height);

protected:
    std::unique_ptr<CImgBase> MakeBlank(int width, int height) const override;
};

#endif
