/*
 * Supplies a default body for each IDevice operation except Connect, which Device leaves pure, so
 * a concrete device must define it. Most defaults do nothing and queries return zero or null, but
 * CloseDevice, WindowCanBeDrawn and RedrawPossible return 1. The only state kept here is the image
 * budget on the IDevice fields: SetImageLimit sets the cap, AddImage tests each addition against
 * it before growing imageTotal, and RemoveImage shrinks the total. Both AddImage and RemoveImage
 * clamp the stored total to the range 0 to INT_MAX.
 */
#include "framework/Device.h"

#include <climits>

// Defaults: a concrete device overrides only what it supports.

unsigned short Device::CloseDevice() { return 1; }
// With no window to create, the caller gets null; the example host deletes the result
// unconditionally, which is harmless for null.
IDeviceWindow* Device::CreateDeviceWindow(VWindow*, void*) { return nullptr; }
IDeviceLevel* Device::CreateDeviceLevel(int) { return nullptr; }
void* Device::GetAppWindow(void*, void**) { return nullptr; }
void Device::SetPreferences(char*) {}
void Device::StartView(unsigned int) {}
void Device::EndView() {}
void Device::Bell() {}
void Device::ClearFocus() {}
void Device::StartPage(unsigned int) {}
void Device::EndPage() {}
void Device::StartGroup(unsigned short) {}
void Device::EndGroup() {}
void Device::StartInsetImage(RealRectT*) {}
void Device::EndInsetImage() {}
void Device::StartDocument() {}
void Device::EndDocument() {}
void Device::SetCalibration(double, Units2d) {}
void Device::SetFontList(int, char**) {}
void Device::SetCurrentURL(unsigned int, void*) {}
void Device::SetMetadata(char*, unsigned char*, unsigned int) {}
void Device::SetClipRect(IntRectT*) {}
void Device::SetDeviceContext(DeviceContext*) {}
void Device::Polyline(IntPtT*, int) {}
void Device::SPolyline(DevSPtT*, int) {}
void Device::Polymarker(const IntPtT*, int) {}
void Device::Pixels(IntPtT*, int) {}
void Device::FillPolygon(IntPtT*, int) {}
void Device::FilledPolygon(const IntPtT*, int) {}
void Device::FilledPolygonSet(const IntPtT*, const DrwEdgeFT*, int) {}
void Device::FilledRectangle(const IntPtT&, const IntPtT&) {}
void Device::Polybezier() {}
void Device::NUBspline() {}
void Device::NURBspline() {}
void Device::Text(IntPtT*, DevTxtT*) {}
void Device::StartText() {}
void Device::UnrestrictedText(const IntPtT&, const unsigned short*, unsigned short) {}
void Device::SetTextZoomScale(double, float) {}
void Device::RestrictedText(const IntPtT&, const IntPtT&, const unsigned short*, unsigned short) {}
void Device::AppendText(const unsigned short*, unsigned short) {}
void Device::EndText() {}
void Device::Circle(IntPtT*, int) {}
void Device::FilledCircle(const IntPtT&, int) {}
void Device::Arc(IntPtT*, int, double, double) {}
void Device::CircularArc(const IntPtT&, int, const IntPtT&, const IntPtT&) {}
void Device::ArcClose(const IntPtT&, int, const IntPtT&, const IntPtT&, DrwArcCT) {}
void Device::Ellipse(IntPtT*, IntPtT*, IntPtT*) {}
void Device::EllipticalArc(const IntPtT&, const IntPtT&, const IntPtT&, const IntPtT&, const IntPtT&) {}
void Device::EllipticalArcClose(const IntPtT&, const IntPtT&, const IntPtT&, const IntPtT&, const IntPtT&, DrwArcCT) {}
void Device::DisplayImage(IImg*, const IntRectT&) {}
void Device::Display1Img(char*, IntRectT*, int) {}
// Image calls that return a status give 0 here. Callers in this style test results for zero, as
// main does with Connect and CloseDevice.
unsigned short Device::Display8Img(char*, IntRectT*, int) { return 0; }
unsigned short Device::Display24Img(char*, IntRectT*, IntRectT*, int) { return 0; }
unsigned short Device::Display32Img(char*, IntRectT*, IntRectT*) { return 0; }
void Device::StartPointer(int, RealPtT*, DrwArwStlT, DrwArwStlT, double, double) {}
void Device::EndPointer() {}
void Device::StartLineAngleNotation(double, double, int, DrwAUT, const RealPtT&, double, const RealPtT&, const RealPtT&) {}
void Device::EndLineAngleNotation() {}
void Device::StartParallelLineNotation(double, double, int, Units2d, const RealPtT&, double, const RealPtT&, const RealPtT&) {}
void Device::EndParallelLineNotation() {}
void Device::StartPointLineNotation(double, double, int, Units2d, const RealPtT&, double, const RealPtT&, const RealPtT&) {}
void Device::EndPointLineNotation() {}
void Device::StartLineIntersectionNotation(const RealPtT&, const RealPtT*, const RealPtT*, unsigned short, int, DrwPtST, float) {}
void Device::StartLineIntersectionNotation(const RealPtT&, const RealPtT*, const RealPtT*, unsigned short) {}
void Device::EndLineIntersectionNotation() {}
void Device::StartPointPointNotation(double, double, int, Units2d, const RealPtT&, double, const RealPtT&, const RealPtT&) {}
void Device::EndPointPointNotation() {}
void Device::StartCircleDiameterNotation(double, double, int, Units2d, double, const RealPtT&, const RealPtT&, double) {}
void Device::EndCircleDiameterNotation() {}
void Device::StartPointAngleNotation(double, double, int, DrwAUT, const RealPtT&, double, const RealPtT&, const RealPtT&, const RealPtT&) {}
void Device::EndPointAngleNotation() {}
void Device::Start3PtArcRadiusNotation(double, double, int, Units2d, double, const RealPtT&, const RealPtT&, const RealPtT&, const RealPtT&, double) {}
void Device::End3PtArcRadiusNotation() {}
void Device::StartArcCenterpointNotation(const RealPtT&, const RealPtT&, const RealPtT&, const RealPtT&, unsigned short, int, DrwPtST, float) {}
void Device::StartArcCenterpointNotation(const RealPtT&, const RealPtT&, const RealPtT&, const RealPtT&, unsigned short) {}
void Device::EndArcCenterpointNotation() {}
void Device::StartArcRadiusNotation(double, double, int, Units2d, double, const RealPtT&, const RealPtT&, const RealPtT&, const RealPtT&, double) {}
void Device::EndArcRadiusNotation() {}
unsigned short Device::OpenColorMap(unsigned short) { return 0; }
void Device::ReadColorMap(ColorMap*) {}
void Device::ListRWColors(ColorRWMap*, int) {}
unsigned short Device::SetRWColors(ColorMap*, ColorRWMap*) { return 0; }
void Device::FreeRWColors(ColorRWMap*) {}
void Device::CloseColorMap() {}
unsigned short Device::QueueInput(void*) { return 0; }
void Device::CombineLevels(int, int, int, int) {}
void Device::EraseArea(int, int, int, int, unsigned int) {}
void* Device::SavePxr(int, int, int, int) { return nullptr; }
void Device::RestorePxr(void*) {}
void Device::DeletePxr(void*) {}
IImg* Device::GetImg(int, int, int, int) const { return nullptr; }
IImg* Device::GetImg() const { return nullptr; }
void Device::FreeImg(void*) {}
void Device::DestroyOffscreenPixmaps() {}
void Device::SetCursor(gsh_csr_typ, int, int) {}
void Device::ShowCursor() {}
unsigned short Device::IsInterrupt() { return 0; }
void Device::SetFocus() {}
void Device::DisplayImmediate() {}
void Device::StartGRepGroup() {}
void Device::EndGRepGroup() {}
unsigned short Device::RepaintLevel(int) { return 0; }
// Both return 1, so a host asking these questions gets a nonzero answer from any device that does
// not override them.
unsigned short Device::WindowCanBeDrawn() { return 1; }
unsigned short Device::RedrawPossible(void*) { return 1; }

// Each pointer is checked before writing, so a caller may pass null for a size it does not need;
// with no window both sizes come back as 0.
void Device::GetDeviceWindowSize(int* width, int* height) {
    if (width) *width = 0;
    if (height) *height = 0;
}

// No range check. Only -1 disables the test in AddImage. Any other negative limit makes AddImage
// refuse every n of 0 or more, because the total never drops below 0. Lowering the limit below the
// current imageTotal leaves that total as it is; only later AddImage calls are affected.
void Device::SetImageLimit(int n) { imageLimit = n; }

// The total is kept in an int; sums are formed in 64 bits and held within
// the int range, so no sequence of calls overflows it.
unsigned short Device::AddImage(long n) {
    long long total = static_cast<long long>(imageTotal) + n;
    // The limit is compared with the true sum before any clamping. With imageLimit 100 and
    // imageTotal 60, AddImage(50) forms 110, returns 0 and leaves the total at 60. AddImage(40)
    // forms 100, equal to the limit, so it is accepted and the total becomes 100.
    if (imageLimit != -1 && total > imageLimit) return 0;
    // These clamps are reached only after the limit test passes. With no limit, a sum past INT_MAX
    // saturates at INT_MAX instead of failing. A negative n that would take the total below 0 is
    // accepted and leaves it at 0.
    if (total > INT_MAX) total = INT_MAX;
    if (total < 0) total = 0;
    imageTotal = static_cast<int>(total);
    return 1;
}

// No result and no limit test; the difference is simply clamped. Removing 30 from a total of 20
// leaves 0. A negative n raises the total, so RemoveImage(-5) on 20 gives 25, even past
// imageLimit.
void Device::RemoveImage(long n) {
    long long total = static_cast<long long>(imageTotal) - n;
    if (total < 0) total = 0;
    if (total > INT_MAX) total = INT_MAX;
    imageTotal = static_cast<int>(total);
}
