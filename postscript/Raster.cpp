// Raster images: dispatch by depth and fitting into the target.
#include "image/Img.h"
#include "postscript/CurveReach.h"
#include "postscript/PostscriptDevice.h"
#include "postscript/Saturate.h"

namespace {

// A rectangle's extent from its first to its last pixel, inclusive; 0 when
// the last lies before the first.
unsigned Extent(int first, int last) {
    return saturate::ToUnsigned(static_cast<long long>(last) - first + 1);
}

// A fitted size rounded half up, held within the unsigned range.
unsigned Rounded(double v) { return saturate::ToUnsigned(v + 0.5); }

} // namespace

void PostscriptDevice::DisplayImage(IImg* image, const IntRectT& target) {
    if (!document.PageOpen() || !image) return;
    // An image whose picture reaches beyond where interpreters can place
    // curves is left out with them: its sample matrix puts some interpreters
    // past their fixed-point device space, and they fail on the whole page.
    IntRectT source;
    GetSourceRectangle(image, source);
    unsigned width = 0, height = 0;
    ComputeImageScale(&source, &target, width, height);
    const double x = target.corner[0].x, y = target.corner[0].y;
    for (const double cx : {x, x + width})
        for (const double cy : {y, y + height})
            if (!pscurve::WithinReach(cx, cy, 0.0, pointsPerPixel)) return;
    // The depth picks the path; the cast is checked, since a fax image
    // reports 1 bit too but is not a bitmap.
    switch (image->GetBitsPerPixel()) {
    case 1:
        if (CImg1* bitmap = dynamic_cast<CImg1*>(image))
            ImageOut(bitmap, target);
        else if (CImg1G4* fax = dynamic_cast<CImg1G4*>(image))
            ImageOut(fax, target);
        break;
    case 32:
        if (CImg32* colour = dynamic_cast<CImg32*>(image)) ImageOut(colour, target);
        break;
    default: // 4 and 8 bits are not drawn
        break;
    }
}

bool PostscriptDevice::CompressesImages() const {
    return figure && document.Seekable();
}

void PostscriptDevice::GetSourceRectangle(const IImg* image, IntRectT& rect) {
    int minX = 0, minY = 0, maxX = -1, maxY = -1; // no image: an empty area
    if (image) {
        minX = image->GetMinX();
        minY = image->GetMinY();
        maxX = image->GetMaxX();
        maxY = image->GetMaxY();
    }
    rect.corner[0] = {minX, minY};
    rect.corner[1] = {minX, maxY};
    rect.corner[2] = {maxX, maxY};
    rect.corner[3] = {maxX, minY};
}

void PostscriptDevice::ComputeImageScale(const IntRectT* source, const IntRectT* target,
                                         unsigned int& width, unsigned int& height) {
    width = height = 0;
    if (!source || !target) return;
    const unsigned sw = Extent(source->corner[0].x, source->corner[3].x);
    const unsigned sh = Extent(source->corner[0].y, source->corner[1].y);
    unsigned tw = Extent(target->corner[0].x, target->corner[3].x);
    unsigned th = Extent(target->corner[0].y, target->corner[1].y);
    if (sw == 0 || sh == 0) return; // an empty image has no ratio to keep
    if (tw == 0 || th == 0) {
        tw = sw;
        th = sh;
    }
    const double q = static_cast<double>(sh) / sw;
    const double t = static_cast<double>(th) / tw;
    if (q < t) {
        width = tw;
        height = Rounded(tw * q);
    } else {
        height = th;
        width = Rounded(th / q);
    }
}

unsigned short PostscriptDevice::ImageOut(CImg8*, const IntRectT&) { return 1; }
unsigned short PostscriptDevice::ImageOut(CImg1G4*, const IntRectT&) { return 1; }
