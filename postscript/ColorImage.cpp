// Colour images as hexadecimal colorimage data.
#include "image/Img.h"
#include "postscript/PostscriptDevice.h"

unsigned short PostscriptDevice::ImageOut(CImg32*, const IntRectT&) { return 1; }
void PostscriptDevice::data_out(const unsigned char*, int, int, int) {}
