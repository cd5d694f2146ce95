// Unit tests reach the device's private writers through this friend.
#ifndef PSDEVICE_TESTS_ACCESS_H
#define PSDEVICE_TESTS_ACCESS_H

#include <psdevice.h>

// Each member forwards to the PostscriptDevice member of the same name, so a test calls a private
// writer directly instead of going through the public drawing calls; none adds behaviour of its
// own.
struct PostscriptDeviceTestAccess {
    static void SetColor(PostscriptDevice& d, unsigned char r, unsigned char g, unsigned char b) {
        d.SetColor(r, g, b);
    }
    static void SetColor(PostscriptDevice& d, const ColorValue& c) { d.SetColor(c); }
    static void UpdateColor(PostscriptDevice& d, const ColorValue& c) { d.UpdateColor(c); }
    static void SetLWidth(PostscriptDevice& d, float w) { d.SetLWidth(w); }
    // Line, join and hatch kinds arrive as plain ints and are cast to DrwLST, DrwLJT or DrwHST
    // unchecked, so a test can pass a value that no enumerator names.
    static void SetLType(PostscriptDevice& d, int t) { d.SetLType(static_cast<DrwLST>(t)); }
    static void SetJType(PostscriptDevice& d, int j) { d.SetJType(static_cast<DrwLJT>(j)); }
    static void UpdateLineInfo(PostscriptDevice& d, float w, int t) {
        d.UpdateLineInfo(w, static_cast<DrwLST>(t));
    }
    static void UpdateJoinInfo(PostscriptDevice& d, int j) { d.UpdateJoinInfo(static_cast<DrwLJT>(j)); }
    static void UpdateHatchStyle(PostscriptDevice& d, int s, const ColorValue& c) {
        d.UpdateHatchStyle(static_cast<DrwHST>(s), c);
    }
    static void UpdateFont(PostscriptDevice& d, const char* name, int size) {
        // The device's UpdateFont takes a non-const char pointer; the const_cast lets tests pass
        // string literals.
        d.UpdateFont(const_cast<char*>(name), size);
    }
    static void ConjugateEllipse(PostscriptDevice& d, const IntPtT* c, const IntPtT* c1,
                                 const IntPtT* c2, double* yr, double* xr, double* rot, IntPtT* sp,
                                 IntPtT* ep, double* sa, double* ea) {
        d.ConjugateEllipse(c, c1, c2, yr, xr, rot, sp, ep, sa, ea);
    }
    static void IntersectRayEllipse(PostscriptDevice& d, double dx, double dy,
                                    PostscriptDevice::drw_con_arc_t* conic, RealPtT* r) {
        d.IntersectRayEllipse(dx, dy, conic, r);
    }
    static void ComputeImageScale(PostscriptDevice& d, const IntRectT* s, const IntRectT* t,
                                  unsigned& w, unsigned& h) {
        // w and h are references, so whatever the device stores into them lands in the caller's
        // variables.
        d.ComputeImageScale(s, t, w, h);
    }
    static void GetSourceRectangle(PostscriptDevice& d, const IImg* img, IntRectT& r) {
        d.GetSourceRectangle(img, r);
    }
    // There are two overloads, one for CImg32 and one for CImg1, so the test picks the device's
    // path by the image type it passes; the device's status is returned unchanged.
    static unsigned short ImageOut(PostscriptDevice& d, CImg32* img, const IntRectT& t) {
        return d.ImageOut(img, t);
    }
    static unsigned short ImageOut(PostscriptDevice& d, CImg1* img, const IntRectT& t) {
        return d.ImageOut(img, t);
    }
    static void data_out(PostscriptDevice& d, const unsigned char* p, int w, int h, int bpp) {
        d.data_out(p, w, h, bpp);
    }
    static void pspx_output_ras(PostscriptDevice& d, int x, int y, int n, int h,
                                const unsigned char* bytes) {
        d.pspx_output_ras(x, y, n, h, bytes);
    }
    static void pspx_output_tile(PostscriptDevice& d, const unsigned char* bytes, int x, int y,
                                 int w, int r, int n) {
        d.pspx_output_tile(bytes, x, y, w, r, n);
    }
};

#endif
