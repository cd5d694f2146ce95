// Raster images: dispatch by depth and fitting into the target.
#include "image/Img.h"
#include "postscript/PostscriptDevice.h"

void PostscriptDevice::DisplayImage(IImg*, const IntRectT&) {}
void PostscriptDevice::GetSourceRectangle(const IImg*, IntRectT&) {}
void PostscriptDevice::ComputeImageScale(const IntRectT*, const IntRectT*, unsigned int& width,
                                         unsigned int& height) {
    width = height = 0;
}
unsigned short PostscriptDevice::ImageOut(CImg8*, const IntRectT&) { return 1; }
unsigned short PostscriptDevice::ImageOut(CImg1G4*, const IntRectT&) { return 1; }
