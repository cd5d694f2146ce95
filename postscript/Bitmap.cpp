// 1-bit images as trimmed image-mask tiles.
#include "image/Img.h"
#include "postscript/PostscriptDevice.h"

unsigned short PostscriptDevice::ImageOut(CImg1*, const IntRectT&) { return 1; }
void PostscriptDevice::pspx_output_ras(int, int, int, int, const unsigned char*) {}
void PostscriptDevice::pspx_output_tile(const unsigned char*, int, int, int, int, int) {}
