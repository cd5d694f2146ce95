// In-memory images. Resampling and bitmap conversion are filled in separately.
#include "image/Img.h"

CImgBase::CImgBase(int width, int height, int bitsPerPixel, int bytesPerRow)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      bitsPerPixel_(bitsPerPixel),
      bytesPerRow_(width > 0 ? bytesPerRow : 0),
      data_(static_cast<size_t>(bytesPerRow_) * static_cast<size_t>(height_)) {}

CImgBase::~CImgBase() {}

IImg* CImgBase::Resample(unsigned, unsigned, int*) { return nullptr; }
CImg1* CImgBase::AsBitmap(IImg*) { return nullptr; }

CImg1::CImg1(int width, int height) : CImgBase(width, height, 1, (width + 7) / 8) {}
CImg1G4::CImg1G4(int width, int height) : CImgBase(width, height, 1, (width + 7) / 8) {}
CImg8::CImg8(int width, int height) : CImgBase(width, height, 8, width) {}
CImg32::CImg32(int width, int height) : CImgBase(width, height, 32, width * 4) {}
