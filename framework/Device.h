// The abstract device interface a host drives, and the base classes that give
// every operation a harmless default so a concrete device overrides only what
// it supports. The virtual operations are declared in the framework's slot
// order; do not reorder them.
#ifndef PSDEVICE_FRAMEWORK_DEVICE_H
#define PSDEVICE_FRAMEWORK_DEVICE_H

#include "framework/DeviceContext.h"
#include "framework/Enums.h"
#include "framework/Export.h"
#include "framework/Geometry.h"
#include "framework/Profile.h"

// IDeviceWindow and IDeviceLevel are defined at the end of this header. They are declared first
// because IDevice returns pointers to them; IImg is only named here.
class IImg;
class IDeviceWindow;
class IDeviceLevel;
// Host types that appear only in signatures.
struct ColorMap;
struct ColorRWMap;
struct VWindow;

// Every operation is pure virtual, so IDevice cannot be created on its own. It still carries the
// two image budget fields, which Device's SetImageLimit, AddImage and RemoveImage read and write.
// A copy copies those two fields.
class PSDEVICE_API IDevice {
public:
    IDevice() = default;
    IDevice(const IDevice&) = default;
    IDevice& operator=(const IDevice&) = default;

    // Device redeclares Connect pure as well, so only a concrete device supplies it. The example
    // treats a zero result as failure to open the output and then deletes the device without
    // closing it.
    virtual unsigned short Connect(void* arg) = 0;
    // Device's default returns 1. The example treats zero as a failed write and still deletes the
    // window and device afterwards.
    virtual unsigned short CloseDevice() = 0;
    // Virtual so that deleting through an IDevice pointer, as the example does, runs the concrete
    // device's destructor. Its place between CloseDevice and CreateDeviceWindow is part of the
    // slot order.
    virtual ~IDevice() {}
    // The example deletes the returned window itself, before the device, so the caller owns it.
    // Device's default returns null.
    virtual IDeviceWindow* CreateDeviceWindow(VWindow* window, void* data) = 0;
    virtual IDeviceLevel* CreateDeviceLevel(int level) = 0;
    virtual void* GetAppWindow(void* window, void** data) = 0;
    virtual void SetPreferences(char* preferences) = 0;
    virtual void StartView(unsigned int view) = 0;
    virtual void EndView() = 0;
    virtual void Bell() = 0;
    virtual void ClearFocus() = 0;
    virtual void StartPage(unsigned int page) = 0;
    virtual void EndPage() = 0;
    virtual void StartGroup(unsigned short group) = 0;
    virtual void EndGroup() = 0;
    virtual void StartInsetImage(RealRectT* rect) = 0;
    virtual void EndInsetImage() = 0;
    virtual void StartDocument() = 0;
    virtual void EndDocument() = 0;
    virtual void SetCalibration(double factor, Units2d units) = 0;
    virtual void SetFontList(int count, char** names) = 0;
    virtual void SetCurrentURL(unsigned int id, void* url) = 0;
    virtual void SetMetadata(char* key, unsigned char* value, unsigned int length) = 0;
    virtual void SetClipRect(IntRectT* rect) = 0;
    // The example passes the same context it stored in Device::gc, after setting its line colour
    // and width, so those settings are in place when this is called.
    virtual void SetDeviceContext(DeviceContext* context) = 0;
    // count is the number of points, not segments. An outline closes only if the last point
    // repeats the first, as in the example's four points for a triangle.
    virtual void Polyline(IntPtT* points, int count) = 0;
    virtual void SPolyline(DevSPtT* points, int count) = 0;
    virtual void Polymarker(const IntPtT* points, int count) = 0;
    virtual void Pixels(IntPtT* points, int count) = 0;
    virtual void FillPolygon(IntPtT* points, int count) = 0;
    virtual void FilledPolygon(const IntPtT* points, int count) = 0;
    virtual void FilledPolygonSet(const IntPtT* points, const DrwEdgeFT* edgeFlags, int count) = 0;
    virtual void FilledRectangle(const IntPtT& lowerLeft, const IntPtT& upperRight) = 0;
    virtual void Polybezier() = 0;
    virtual void NUBspline() = 0;
    virtual void NURBspline() = 0;
    virtual void Text(IntPtT* position, DevTxtT* text) = 0;
    virtual void StartText() = 0;
    // Text is passed as 16-bit units with an explicit length rather than a terminated string.
    // Because length is an unsigned short, one call carries at most 65535 units; longer runs need
    // AppendText.
    virtual void UnrestrictedText(const IntPtT& position, const unsigned short* text,
                                  unsigned short length) = 0;
    virtual void SetTextZoomScale(double zoom, float scale) = 0;
    virtual void RestrictedText(const IntPtT& position, const IntPtT& extent,
                                const unsigned short* text, unsigned short length) = 0;
    virtual void AppendText(const unsigned short* text, unsigned short length) = 0;
    virtual void EndText() = 0;
    virtual void Circle(IntPtT* center, int radius) = 0;
    virtual void FilledCircle(const IntPtT& center, int radius) = 0;
    virtual void Arc(IntPtT* center, int radius, double startAngle, double endAngle) = 0;
    virtual void CircularArc(const IntPtT& center, int radius, const IntPtT& start,
                             const IntPtT& end) = 0;
    virtual void ArcClose(const IntPtT& center, int radius, const IntPtT& start, const IntPtT& end,
                          DrwArcCT closeType) = 0;
    virtual void Ellipse(IntPtT* center, IntPtT* conjugate1, IntPtT* conjugate2) = 0;
    virtual void EllipticalArc(const IntPtT& center, const IntPtT& conjugate1,
                               const IntPtT& conjugate2, const IntPtT& start,
                               const IntPtT& end) = 0;
    virtual void EllipticalArcClose(const IntPtT& center, const IntPtT& conjugate1,
                                    const IntPtT& conjugate2, const IntPtT& start,
                                    const IntPtT& end, DrwArcCT closeType) = 0;
    // DisplayImage and Display1Img return nothing, while the 8-, 24- and 32-bit forms return a
    // status, which Device's defaults set to 0. Display32Img takes no row stride, unlike the 8-
    // and 24-bit forms.
    virtual void DisplayImage(IImg* image, const IntRectT& target) = 0;
    virtual void Display1Img(char* data, IntRectT* target, int rowBytes) = 0;
    virtual unsigned short Display8Img(char* data, IntRectT* target, int rowBytes) = 0;
    virtual unsigned short Display24Img(char* data, IntRectT* source, IntRectT* target,
                                        int rowBytes) = 0;
    virtual unsigned short Display32Img(char* data, IntRectT* source, IntRectT* target) = 0;
    // StartPointer and each Start...Notation below are declared beside an argument-free End call
    // of the same name.
    virtual void StartPointer(int count, RealPtT* points, DrwArwStlT startStyle,
                              DrwArwStlT endStyle, double width, double length) = 0;
    virtual void EndPointer() = 0;
    virtual void StartLineAngleNotation(double value, double precision, int places, DrwAUT units,
                                        const RealPtT& at, double angle, const RealPtT& p1,
                                        const RealPtT& p2) = 0;
    virtual void EndLineAngleNotation() = 0;
    virtual void StartParallelLineNotation(double value, double precision, int places,
                                           Units2d units, const RealPtT& at, double angle,
                                           const RealPtT& p1, const RealPtT& p2) = 0;
    virtual void EndParallelLineNotation() = 0;
    virtual void StartPointLineNotation(double value, double precision, int places, Units2d units,
                                        const RealPtT& at, double angle, const RealPtT& p1,
                                        const RealPtT& p2) = 0;
    virtual void EndPointLineNotation() = 0;
    // Two overloads share this name, the longer adding style, point style and size; each takes its
    // own slot. A derived class that overrides only one hides the other when called through the
    // derived type, unless it adds a using-declaration.
    virtual void StartLineIntersectionNotation(const RealPtT& at, const RealPtT* line1,
                                               const RealPtT* line2, unsigned short flags,
                                               int style, DrwPtST pointStyle, float size) = 0;
    virtual void StartLineIntersectionNotation(const RealPtT& at, const RealPtT* line1,
                                               const RealPtT* line2, unsigned short flags) = 0;
    virtual void EndLineIntersectionNotation() = 0;
    virtual void StartPointPointNotation(double value, double precision, int places,
                                         Units2d units, const RealPtT& at, double angle,
                                         const RealPtT& p1, const RealPtT& p2) = 0;
    virtual void EndPointPointNotation() = 0;
    virtual void StartCircleDiameterNotation(double value, double precision, int places,
                                             Units2d units, double angle, const RealPtT& p1,
                                             const RealPtT& p2, double radius) = 0;
    virtual void EndCircleDiameterNotation() = 0;
    virtual void StartPointAngleNotation(double value, double precision, int places, DrwAUT units,
                                         const RealPtT& at, double angle, const RealPtT& p1,
                                         const RealPtT& p2, const RealPtT& p3) = 0;
    virtual void EndPointAngleNotation() = 0;
    virtual void Start3PtArcRadiusNotation(double value, double precision, int places,
                                           Units2d units, double angle, const RealPtT& p1,
                                           const RealPtT& p2, const RealPtT& p3,
                                           const RealPtT& p4, double radius) = 0;
    virtual void End3PtArcRadiusNotation() = 0;
    virtual void StartArcCenterpointNotation(const RealPtT& p1, const RealPtT& p2,
                                             const RealPtT& p3, const RealPtT& p4,
                                             unsigned short flags, int style, DrwPtST pointStyle,
                                             float size) = 0;
    // Same overload pair as StartLineIntersectionNotation: override both, or bring the other into
    // scope with a using-declaration, so neither is hidden in the derived class.
    virtual void StartArcCenterpointNotation(const RealPtT& p1, const RealPtT& p2,
                                             const RealPtT& p3, const RealPtT& p4,
                                             unsigned short flags) = 0;
    virtual void EndArcCenterpointNotation() = 0;
    virtual void StartArcRadiusNotation(double value, double precision, int places, Units2d units,
                                        double angle, const RealPtT& p1, const RealPtT& p2,
                                        const RealPtT& p3, const RealPtT& p4, double radius) = 0;
    virtual void EndArcRadiusNotation() = 0;
    // OpenColorMap returns a status, which Device's default sets to 0. The read, list, set and
    // free calls between it and CloseColorMap work on host types this header only names.
    virtual unsigned short OpenColorMap(unsigned short size) = 0;
    virtual void ReadColorMap(ColorMap* map) = 0;
    virtual void ListRWColors(ColorRWMap* map, int count) = 0;
    virtual unsigned short SetRWColors(ColorMap* map, ColorRWMap* rw) = 0;
    virtual void FreeRWColors(ColorRWMap* rw) = 0;
    virtual void CloseColorMap() = 0;
    virtual unsigned short QueueInput(void* input) = 0;
    virtual void CombineLevels(int first, int last, int target, int mode) = 0;
    virtual void EraseArea(int x0, int y0, int x1, int y1, unsigned int mode) = 0;
    // SavePxr returns an opaque handle that is later passed to RestorePxr or DeletePxr. Device's
    // default returns null, and its RestorePxr and DeletePxr ignore what they receive.
    virtual void* SavePxr(int x, int y, int width, int height) = 0;
    virtual void RestorePxr(void* saved) = 0;
    virtual void DeletePxr(void* saved) = 0;
    // Both overloads are const and return a pointer; Device's defaults return null for each. The
    // overload-hiding rule above applies here too.
    virtual IImg* GetImg(int x, int y, int width, int height) const = 0;
    virtual IImg* GetImg() const = 0;
    virtual void FreeImg(void* image) = 0;
    virtual void DestroyOffscreenPixmaps() = 0;
    // Results come back through the pointers. Device's default writes 0 to each non-null pointer.
    virtual void GetDeviceWindowSize(int* width, int* height) = 0;
    virtual void SetCursor(gsh_csr_typ cursor, int x, int y) = 0;
    virtual void ShowCursor() = 0;
    virtual unsigned short IsInterrupt() = 0;
    virtual void SetFocus() = 0;
    virtual void DisplayImmediate() = 0;
    virtual void StartGRepGroup() = 0;
    // These three manage imageLimit and imageTotal below. They sit between StartGRepGroup and
    // EndGRepGroup only because of the slot order.
    virtual void SetImageLimit(int n) = 0;
    // Returns 1 and updates imageTotal when n keeps the sum within imageLimit, or when there is no
    // limit. Otherwise it returns 0 and leaves the total unchanged.
    virtual unsigned short AddImage(long n) = 0;
    virtual void RemoveImage(long n) = 0;
    virtual void EndGRepGroup() = 0;
    virtual unsigned short RepaintLevel(int level) = 0;
    virtual unsigned short WindowCanBeDrawn() = 0;
    virtual unsigned short RedrawPossible(void* data) = 0;

    int imageLimit = -1; // largest total of image sizes accepted; -1: no limit
    // Device's AddImage and RemoveImage keep this within 0 to INT_MAX. It is compared against
    // imageLimit only when adding.
    int imageTotal = 0;  // sum of the sizes of the images recorded
};

// Overrides every IDevice operation with a default body except Connect, which it redeclares pure,
// so Device is still abstract. It adds public host-filled fields and plain accessors for them.
class PSDEVICE_API Device : public IDevice {
public:
    // The enum has int as its underlying type. CMapNone is the initial colorMapType; nothing in
    // Device reads this value except GetColorMapType.
    enum CMapUsage : int { CMapNone = 0, CMapShared = 1, CMapPrivate = 2 };

    // Defaulted copies are shallow: the name, colorMap, description, gc and profile pointers are
    // shared, not duplicated, and the destructor frees none of them.
    Device() = default;
    Device(const Device&) = default;
    Device& operator=(const Device&) = default;
    ~Device() override {}

    // Accessors.
    char* GetName() const { return name; }
    ColorMap* GetDeviceColorMap() const { return colorMap; }
    // Returns the same field as GetDeviceColorMap; it differs only in being non-const.
    ColorMap* QueryColorMapFromDev() { return colorMap; }
    // Reports 1 exactly when colorMap has been set and 0 while it is null.
    unsigned short HasColorMap() const { return colorMap != nullptr ? 1 : 0; }
    DeviceColorMap* GetDeviceColorMapDescription() const { return colorMapDescription; }
    int GetColorsReserved() const { return colorsReserved; }
    // Stores n as given, with no range check.
    void SetColorsReserved(int n) { colorsReserved = n; }
    CMapUsage GetColorMapType() { return colorMapType; }
    void SetColorMapType(CMapUsage usage) { colorMapType = usage; }
    unsigned short AreColorsLogarithmic() const { return colorsLogarithmic; }
    // These accessors read the public fields below without checks. GetGc and GetProfile return
    // null until the host assigns gc and profile, as the example does before Connect.
    DeviceContext* GetGc() { return gc; }
    DeviceProfile* GetProfile() const { return profile; }

    // Redeclared pure so that Device stays abstract and each concrete device must supply its own
    // Connect.
    unsigned short Connect(void* arg) override = 0;
    // Every remaining override has a default body in Device.cpp. The list follows IDevice's order.
    unsigned short CloseDevice() override;
    IDeviceWindow* CreateDeviceWindow(VWindow* window, void* data) override;
    IDeviceLevel* CreateDeviceLevel(int level) override;
    void* GetAppWindow(void* window, void** data) override;
    void SetPreferences(char* preferences) override;
    void StartView(unsigned int view) override;
    void EndView() override;
    void Bell() override;
    void ClearFocus() override;
    void StartPage(unsigned int page) override;
    void EndPage() override;
    void StartGroup(unsigned short group) override;
    void EndGroup() override;
    void StartInsetImage(RealRectT* rect) override;
    void EndInsetImage() override;
    void StartDocument() override;
    void EndDocument() override;
    void SetCalibration(double factor, Units2d units) override;
    void SetFontList(int count, char** names) override;
    void SetCurrentURL(unsigned int id, void* url) override;
    void SetMetadata(char* key, unsigned char* value, unsigned int length) override;
    void SetClipRect(IntRectT* rect) override;
    void SetDeviceContext(DeviceContext* context) override;
    void Polyline(IntPtT* points, int count) override;
    void SPolyline(DevSPtT* points, int count) override;
    void Polymarker(const IntPtT* points, int count) override;
    void Pixels(IntPtT* points, int count) override;
    void FillPolygon(IntPtT* points, int count) override;
    void FilledPolygon(const IntPtT* points, int count) override;
    void FilledPolygonSet(const IntPtT* points, const DrwEdgeFT* edgeFlags, int count) override;
    void FilledRectangle(const IntPtT& lowerLeft, const IntPtT& upperRight) override;
    void Polybezier() override;
    void NUBspline() override;
    void NURBspline() override;
    void Text(IntPtT* position, DevTxtT* text) override;
    void StartText() override;
    void UnrestrictedText(const IntPtT& position, const unsigned short* text,
                          unsigned short length) override;
    void SetTextZoomScale(double zoom, float scale) override;
    void RestrictedText(const IntPtT& position, const IntPtT& extent, const unsigned short* text,
                        unsigned short length) override;
    void AppendText(const unsigned short* text, unsigned short length) override;
    void EndText() override;
    void Circle(IntPtT* center, int radius) override;
    void FilledCircle(const IntPtT& center, int radius) override;
    void Arc(IntPtT* center, int radius, double startAngle, double endAngle) override;
    void CircularArc(const IntPtT& center, int radius, const IntPtT& start,
                     const IntPtT& end) override;
    void ArcClose(const IntPtT& center, int radius, const IntPtT& start, const IntPtT& end,
                  DrwArcCT closeType) override;
    void Ellipse(IntPtT* center, IntPtT* conjugate1, IntPtT* conjugate2) override;
    void EllipticalArc(const IntPtT& center, const IntPtT& conjugate1, const IntPtT& conjugate2,
                       const IntPtT& start, const IntPtT& end) override;
    void EllipticalArcClose(const IntPtT& center, const IntPtT& conjugate1,
                            const IntPtT& conjugate2, const IntPtT& start, const IntPtT& end,
                            DrwArcCT closeType) override;
    void DisplayImage(IImg* image, const IntRectT& target) override;
    void Display1Img(char* data, IntRectT* target, int rowBytes) override;
    unsigned short Display8Img(char* data, IntRectT* target, int rowBytes) override;
    unsigned short Display24Img(char* data, IntRectT* source, IntRectT* target,
                                int rowBytes) override;
    unsigned short Display32Img(char* data, IntRectT* source, IntRectT* target) override;
    void StartPointer(int count, RealPtT* points, DrwArwStlT startStyle, DrwArwStlT endStyle,
                      double width, double length) override;
    void EndPointer() override;
    void StartLineAngleNotation(double value, double precision, int places, DrwAUT units,
                                const RealPtT& at, double angle, const RealPtT& p1,
                                const RealPtT& p2) override;
    void EndLineAngleNotation() override;
    void StartParallelLineNotation(double value, double precision, int places, Units2d units,
                                   const RealPtT& at, double angle, const RealPtT& p1,
                                   const RealPtT& p2) override;
    void EndParallelLineNotation() override;
    void StartPointLineNotation(double value, double precision, int places, Units2d units,
                                const RealPtT& at, double angle, const RealPtT& p1,
                                const RealPtT& p2) override;
    void EndPointLineNotation() override;
    void StartLineIntersectionNotation(const RealPtT& at, const RealPtT* line1,
                                       const RealPtT* line2, unsigned short flags, int style,
                                       DrwPtST pointStyle, float size) override;
    void StartLineIntersectionNotation(const RealPtT& at, const RealPtT* line1,
                                       const RealPtT* line2, unsigned short flags) override;
    void EndLineIntersectionNotation() override;
    void StartPointPointNotation(double value, double precision, int places, Units2d units,
                                 const RealPtT& at, double angle, const RealPtT& p1,
                                 const RealPtT& p2) override;
    void EndPointPointNotation() override;
    void StartCircleDiameterNotation(double value, double precision, int places, Units2d units,
                                     double angle, const RealPtT& p1, const RealPtT& p2,
                                     double radius) override;
    void EndCircleDiameterNotation() override;
    void StartPointAngleNotation(double value, double precision, int places, DrwAUT units,
                                 const RealPtT& at, double angle, const RealPtT& p1,
                                 const RealPtT& p2, const RealPtT& p3) override;
    void EndPointAngleNotation() override;
    void Start3PtArcRadiusNotation(double value, double precision, int places, Units2d units,
                                   double angle, const RealPtT& p1, const RealPtT& p2,
                                   const RealPtT& p3, const RealPtT& p4, double radius) override;
    void End3PtArcRadiusNotation() override;
    void StartArcCenterpointNotation(const RealPtT& p1, const RealPtT& p2, const RealPtT& p3,
                                     const RealPtT& p4, unsigned short flags, int style,
                                     DrwPtST pointStyle, float size) override;
    void StartArcCenterpointNotation(const RealPtT& p1, const RealPtT& p2, const RealPtT& p3,
                                     const RealPtT& p4, unsigned short flags) override;
    void EndArcCenterpointNotation() override;
    void StartArcRadiusNotation(double value, double precision, int places, Units2d units,
                                double angle, const RealPtT& p1, const RealPtT& p2,
                                const RealPtT& p3, const RealPtT& p4, double radius) override;
    void EndArcRadiusNotation() override;
    unsigned short OpenColorMap(unsigned short size) override;
    void ReadColorMap(ColorMap* map) override;
    void ListRWColors(ColorRWMap* map, int count) override;
    unsigned short SetRWColors(ColorMap* map, ColorRWMap* rw) override;
    void FreeRWColors(ColorRWMap* rw) override;
    void CloseColorMap() override;
    unsigned short QueueInput(void* input) override;
    void CombineLevels(int first, int last, int target, int mode) override;
    void EraseArea(int x0, int y0, int x1, int y1, unsigned int mode) override;
    void* SavePxr(int x, int y, int width, int height) override;
    void RestorePxr(void* saved) override;
    void DeletePxr(void* saved) override;
    IImg* GetImg(int x, int y, int width, int height) const override;
    IImg* GetImg() const override;
    void FreeImg(void* image) override;
    void DestroyOffscreenPixmaps() override;
    // Writes 0 through each non-null pointer, as if there were no window.
    void GetDeviceWindowSize(int* width, int* height) override;
    void SetCursor(gsh_csr_typ cursor, int x, int y) override;
    void ShowCursor() override;
    unsigned short IsInterrupt() override;
    void SetFocus() override;
    void DisplayImmediate() override;
    void StartGRepGroup() override;
    void SetImageLimit(int n) override;
    // Tests the sum against imageLimit before clamping and returns 0 on refusal.
    unsigned short AddImage(long n) override;
    void RemoveImage(long n) override;
    void EndGRepGroup() override;
    unsigned short RepaintLevel(int level) override;
    unsigned short WindowCanBeDrawn() override;
    unsigned short RedrawPossible(void* data) override;

    // Set by the host after creating the device and before Connect.
    char* name = nullptr;
    // HasColorMap and both colour map getters read this. Nothing in Device assigns or frees it.
    ColorMap* colorMap = nullptr;
    DeviceColorMap* colorMapDescription = nullptr;
    int colorsReserved = 0;
    CMapUsage colorMapType = CMapNone;
    unsigned short colorsLogarithmic = 0;
    // The host's context, also passed to SetDeviceContext in the example. Device never deletes it,
    // so the context must outlive the device.
    DeviceContext* gc = nullptr;
    // Not owned either. The profile in turn points at paper and output-name storage supplied by
    // the host, which must stay valid while the device writes.
    DeviceProfile* profile = nullptr;
};

// Interface for a window a device hands out. Its copy assignment is user-written and copies
// nothing; this is harmless because the interface has no data, and a derived defaulted assignment
// calls it for the base part.
class PSDEVICE_API IDeviceWindow {
public:
    IDeviceWindow() = default;
    IDeviceWindow(const IDeviceWindow&) = default;
    IDeviceWindow& operator=(const IDeviceWindow&) { return *this; }
    virtual ~IDeviceWindow() {}
    virtual void DeselectDeviceWindow() = 0;
    virtual void LowerDeviceWindow() = 0;
    virtual void MapDeviceWindow() = 0;
    virtual void RaiseDeviceWindow() = 0;
    virtual void SelectDeviceWindow() = 0;
    virtual void UnmapDeviceWindow() = 0;
    // These three return a status, which DeviceWindow sets to 0. The origin is taken by value.
    virtual unsigned short RepositionDeviceWindow(IntPtT origin) = 0;
    virtual unsigned short ResizeDeviceWindow(int width, int height) = 0;
    virtual unsigned short ReconfigureDeviceWindow(IntPtT origin, int width, int height) = 0;
    // Opaque handle; DeviceWindow returns null.
    virtual void* GetDeviceWindowId() = 0;
};

// A do-nothing window: each operation is empty or returns 0 or null, so a device can return it or
// derive from it and override only what it needs.
class PSDEVICE_API DeviceWindow : public IDeviceWindow {
public:
    DeviceWindow() = default;
    // Explicit, so a Device pointer never converts to a window implicitly.
    explicit DeviceWindow(Device* owner) : device(owner) {}
    // A copy shares the same device pointer.
    DeviceWindow(const DeviceWindow&) = default;
    DeviceWindow& operator=(const DeviceWindow&) = default;
    ~DeviceWindow() override {}
    void DeselectDeviceWindow() override {}
    void LowerDeviceWindow() override {}
    void MapDeviceWindow() override {}
    void RaiseDeviceWindow() override {}
    void SelectDeviceWindow() override {}
    void UnmapDeviceWindow() override {}
    unsigned short RepositionDeviceWindow(IntPtT) override { return 0; }
    unsigned short ResizeDeviceWindow(int, int) override { return 0; }
    unsigned short ReconfigureDeviceWindow(IntPtT, int, int) override { return 0; }
    void* GetDeviceWindowId() override { return nullptr; }

    // Back pointer, null after default construction. The window never deletes it, so the Device
    // must outlive the window; the example deletes win before dev.
    Device* device = nullptr;
};

// Interface for a drawing level created by CreateDeviceLevel, whose Device default returns null.
// Copy assignment copies nothing, as in IDeviceWindow.
class PSDEVICE_API IDeviceLevel {
public:
    IDeviceLevel() = default;
    IDeviceLevel(const IDeviceLevel&) = default;
    IDeviceLevel& operator=(const IDeviceLevel&) { return *this; }
    virtual ~IDeviceLevel() {}
    virtual void SelectDeviceLevel() = 0;
    // The erase argument selects how the level is started; DeviceLevel ignores it.
    virtual void StartDeviceLevel(DevEraseT erase) = 0;
    virtual void EndDeviceLevel() = 0;
};

// A do-nothing level: all three operations are empty bodies, so a device can return it or derive
// from it.
class PSDEVICE_API DeviceLevel : public IDeviceLevel {
public:
    DeviceLevel() = default;
    // Explicit, so a Device pointer is not turned into a level by accident.
    explicit DeviceLevel(Device* owner) : device(owner) {}
    DeviceLevel(const DeviceLevel&) = default;
    DeviceLevel& operator=(const DeviceLevel&) = default;
    ~DeviceLevel() override {}
    void SelectDeviceLevel() override {}
    void StartDeviceLevel(DevEraseT) override {}
    void EndDeviceLevel() override {}

    // Back pointer, null after default construction and shared by copies. The level never deletes
    // it, so the Device must outlive the level.
    Device* device = nullptr;
};

#endif
