// The PostScript device: its class, its state record and its companions.
// Every file of postscript/ reads and writes the device through the members
// declared here; the record of what the document has in force
// (currentColor ... currentFontHeight) changes only through the graphics-state
// writers, the requested attributes (lineColor ... hatchStyle) only through
// SetDeviceContext.
#ifndef PSDEVICE_POSTSCRIPT_POSTSCRIPTDEVICE_H
#define PSDEVICE_POSTSCRIPT_POSTSCRIPTDEVICE_H

#include <cstdio>
#include <vector>

#include "framework/Device.h"
#include "framework/Export.h"
#include "host/ColorValue.h"

class CImg1;
class CImg1G4;
class CImg8;
class CImg32;
class PostscriptDeviceWindow;
struct PostscriptDeviceTestAccess; // unit tests reach the private writers

class PSDEVICE_API PostscriptDevice : public Device {
public:
    static IDevice* create();

    PostscriptDevice(const PostscriptDevice&) = default;
    PostscriptDevice& operator=(const PostscriptDevice&) = default;
    ~PostscriptDevice() override;

    // Lifecycle.
    unsigned short Connect(void* arg) override;
    unsigned short CloseDevice() override;
    IDeviceWindow* CreateDeviceWindow(VWindow* window, void* data) override;
    IDeviceLevel* CreateDeviceLevel(int level) override;
    void StartView(unsigned int view) override;
    void EndView() override;

    // Attributes, clipping and erasing.
    void SetDeviceContext(DeviceContext* context) override;
    void SetClipRect(IntRectT* rect) override;
    void EraseArea(int x0, int y0, int x1, int y1, unsigned int mode) override;

    // Primitives.
    void Polyline(IntPtT* points, int count) override;
    void FillPolygon(IntPtT* points, int count) override;
    void FilledPolygon(const IntPtT* points, int count) override;
    void FilledPolygonSet(const IntPtT* points, const DrwEdgeFT* edgeFlags, int count) override;
    void Text(IntPtT* position, DevTxtT* text) override;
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

    // The coefficients of a centred conic A x^2 + B x y + C y^2 + D x + E y + F = 0.
    struct drw_con_arc_t {
        double A, B, C, D, E, F;
    };

private:
    friend struct PostscriptDeviceTestAccess;
    friend class PostscriptDeviceLevel;

    PostscriptDevice();

    // Output (lifecycle file).
    // StartView's first step: closes a page already open down to its setup,
    // shows the connected stream as outFile and makes the scale statable;
    // false when nothing is connected.
    bool OpenPage();
    // Writes a fixed text.
    void Put(const char* text);
    // Formats one line into lineBuffer and writes it; a line longer than the
    // buffer is formatted on the heap and written whole.
    void PutFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Media selection (prolog file).
    void SetTraySelect();

    // Colour and line attributes (graphics-state file).
    void SetColor(unsigned char r, unsigned char g, unsigned char b);
    void SetColor(ColorValue color);
    void UpdateColor(ColorValue color);
    void SetLWidth(float width);
    void SetLType(DrwLST type);
    void SetJType(DrwLJT join);
    void UpdateLineInfo(float width, DrwLST type);
    void UpdateJoinInfo(DrwLJT join);
    void UpdateHatchStyle(DrwHST style, ColorValue color);

    // Steps the primitives share (graphics-state file).
    // Whether the fill style paints an interior: 0, 4 and 7 do not.
    bool PaintsInterior() const;
    // The interior's colour: the hatch selection for fill style 3, else fillColor.
    void SelectInterior();
    // The outline's colour, width and dash (edge set), and its join when asked.
    void SelectEdge(bool withJoin);
    // The stroke's colour, width and dash (line set), and its join when asked.
    void SelectLine(bool withJoin);

    // Ellipse geometry (ellipse-geometry file).
    void ConjugateEllipse(const IntPtT* center, const IntPtT* conjugate1, const IntPtT* conjugate2,
                          double* yRadius, double* xRadius, double* rotation, IntPtT* startPoint,
                          IntPtT* endPoint, double* startAngle, double* endAngle);
    void IntersectRayEllipse(double dx, double dy, drw_con_arc_t* conic, RealPtT* result);

    // Text (text file).
    void UpdateFont(char* name, int size);

    // Raster output (raster, colour-image and bitmap files).
    void GetSourceRectangle(const IImg* image, IntRectT& rect);
    void ComputeImageScale(const IntRectT* source, const IntRectT* target, unsigned int& width,
                           unsigned int& height);
    unsigned short ImageOut(CImg32* image, const IntRectT& target);
    unsigned short ImageOut(CImg1* image, const IntRectT& target);
    unsigned short ImageOut(CImg8* image, const IntRectT& target);
    unsigned short ImageOut(CImg1G4* image, const IntRectT& target);
    void data_out(const unsigned char* pixels, int width, int height, int bytesPerPixel);
    void pspx_output_ras(int x, int y, int rowBytes, int height, const unsigned char* bytes);
    void pspx_output_tile(const unsigned char* bytes, int x, int y, int widthBytes, int rows,
                          int rowBytes);

public:
    // ---- State record, in declaration order. ----
    FILE* outFile = nullptr;       // the open document; null while not connected
    double pointsPerPixel = 0.0;   // device pixels to points
    PostscriptDeviceWindow* deviceWindow = nullptr; // not owned
    char lineBuffer[512] = {};     // command lines are formatted here

    ColorValue currentColor; // colour last written
    ColorValue lineColor;    // requested: lines, arcs, FillPolygon, bitmaps
    ColorValue edgeColor;    // requested: outlines, circles, ellipses
    ColorValue fillColor;    // requested: interiors and hatching
    ColorValue textColor;
    ColorValue markerColor;

    float currentLineWidth = 0.0f; // width last written, device pixels
    float lineWidth = 0.0f;
    float edgeWidth = 0.0f;
    DrwLST currentLineType{};      // line type last requested through SetLType
    DrwLJT currentJoin{};          // join value last requested through SetJType
    DrwLST lineType{};
    DrwLST edgeType{};
    DrwLJT lineJoin{};
    DrwLJT edgeJoin{};
    unsigned short edgeVisible = 0;
    DrwFST fillStyle{};
    DrwHST hatchStyle{};
    DrwHST currentHatch{};         // hatch selected in the document; 0: plain colour
    char currentFont[256] = {};    // font name last written
    int currentFontHeight = 0;     // font size last written

    int extentMinX = 0;
    int extentMaxY = 0;
    int extentMinY = 0;
    int extentMaxX = 0;

    // ---- Bookkeeping beyond the record above. ----
    // Whether outFile is a pipe: the close must match the open whatever the
    // host does to its profile in between.
    bool outputIsPipe = false;
    // The document's colour is not the recorded one (an erase painted black),
    // so the next colour request writes whatever the record says.
    bool colorStale = false;
    // The stream Connect opened. outFile shows it only from StartView on, so
    // nothing reaches the document ahead of its header and prolog.
    FILE* connectedFile = nullptr;

    // What the document had in force when a clip was opened; the matching
    // grestore brings it back, and so does the pop of this stack.
    struct WrittenState {
        ColorValue color;
        DrwHST hatch;
        float lineWidth;
        DrwLST lineType;
        DrwLJT join;
        char font[256];
        int fontHeight;
        bool colorStale;
    };
    std::vector<WrittenState> clipStack;
};

class PSDEVICE_API PostscriptDeviceWindow : public DeviceWindow {
public:
    explicit PostscriptDeviceWindow(Device* owner) : DeviceWindow(owner) {}
    PostscriptDeviceWindow(const PostscriptDeviceWindow&) = default;
    PostscriptDeviceWindow& operator=(const PostscriptDeviceWindow&) = default;
    ~PostscriptDeviceWindow() override {}

    int extentMinX = 0;
    int extentMaxY = 0;
    int extentMinY = 0;
    int extentMaxX = 0;
};

class PSDEVICE_API PostscriptDeviceLevel : public DeviceLevel {
public:
    PostscriptDeviceLevel(Device* owner, int level) : DeviceLevel(owner), levelNumber(level) {}
    PostscriptDeviceLevel(const PostscriptDeviceLevel&) = default;
    PostscriptDeviceLevel& operator=(const PostscriptDeviceLevel&) = default;
    ~PostscriptDeviceLevel() override {}

    int levelNumber; // never read by the device

private:
    void StartDeviceLevel(DevEraseT erase) override;
    void EndDeviceLevel() override;
};

class PSDEVICE_API PostscriptDeviceFactory {
public:
    PostscriptDeviceFactory(const PostscriptDeviceFactory&) = default;
    virtual ~PostscriptDeviceFactory() {}
    PostscriptDeviceFactory& operator=(const PostscriptDeviceFactory&) { return *this; }
    static IDevice* create();

private:
    PostscriptDeviceFactory() = default;
};

extern "C" PSDEVICE_API IDevice* psdevice_create(void);

#endif
