// The PostScript device: its class, its state record and its companions.
// Every file of postscript/ reads and writes the device through the members
// declared here. Every byte of the document goes through `document`; the
// record of what the document has in force (`written`) changes only through
// the graphics-state writers, the clip stack and the page setup; the
// requested attributes (lineColor ... hatchStyle) only through
// SetDeviceContext.
#ifndef PSDEVICE_POSTSCRIPT_POSTSCRIPTDEVICE_H
#define PSDEVICE_POSTSCRIPT_POSTSCRIPTDEVICE_H

#include <vector>

#include "framework/Device.h"
#include "framework/Export.h"
#include "host/ColorValue.h"
#include "postscript/DocumentWriter.h"
#include "postscript/InkBox.h"
#include "postscript/WrittenState.h"

struct EllipseValues;
class CImg1;
class CImg1G4;
class CImg8;
class CImg32;
class FilledShape;
class PostscriptDeviceWindow;
class SampleEncoder;
struct FilledShapeStyle;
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
    // opens the page in the document writer and makes the scale statable;
    // false when nothing is connected.
    bool OpenPage();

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

    // Filled shapes (paint file): the interior, then the outline, as the
    // style says; the shape writes its own paths.
    void PaintFilled(const FilledShapeStyle& style, const FilledShape& shape);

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
    // The ellipse of a centre and two conjugate semi-diameters, with the
    // parametric angles of start and end, which become the points where the
    // rays through them meet the ellipse (ellipses file). False when the arc
    // cannot be drawn: the ellipse is degenerate or invalid, or reaches
    // beyond where curves are placed.
    bool ComputeEllipticalArc(const IntPtT& center, const IntPtT& conjugate1,
                              const IntPtT& conjugate2, IntPtT& start, IntPtT& end,
                              EllipseValues& e);

    // Text (text file).
    void UpdateFont(char* name, int size);

    // Figures (figure file): the header, the box stated at close, and the
    // ink each primitive adds.
    void WriteFigureHeader();
    // The window's box in points, as a page's trailer states it (lifecycle file).
    psink::StatedBox WindowBox() const;
    void StateFigureBox();
    // The pen the document strokes with now.
    psink::Pen CurrentPen() const;
    // Adds a stroked point list (closed: back to its first point).
    void AddStrokedPoints(const IntPtT* points, int count, bool closed);
    // Adds a stroke or fill of path, cut by the clip in force.
    // The path's pen is CurrentPen(), taken when it was made.
    void AddStroke(const psink::StrokePath& path) { if (figure) ink.Add(path.StrokeBox()); }
    void AddFill(const psink::StrokePath& path) { if (figure) ink.Add(path.FillBox()); }

    // Raster output (raster, colour-image and bitmap files).
    void GetSourceRectangle(const IImg* image, IntRectT& rect);
    void ComputeImageScale(const IntRectT* source, const IntRectT* target, unsigned int& width,
                           unsigned int& height);
    unsigned short ImageOut(CImg32* image, const IntRectT& target);
    unsigned short ImageOut(CImg1* image, const IntRectT& target);
    unsigned short ImageOut(CImg8* image, const IntRectT& target);
    unsigned short ImageOut(CImg1G4* image, const IntRectT& target);
    void data_out(const unsigned char* pixels, int width, int height, int bytesPerPixel);
    void data_out(SampleEncoder& encoder, const unsigned char* pixels, int width, int height,
                  int bytesPerPixel);
    void pspx_output_ras(int x, int y, int rowBytes, int height, const unsigned char* bytes);
    void pspx_output_ras(SampleEncoder& encoder, int x, int y, int rowBytes, int height,
                         const unsigned char* bytes);
    // Whether images go through the compressing filters: in a figure whose
    // header can still state the language level they need, that is one
    // written to a file; through a pipe the header's level 2 stays true and
    // images are written as in a page (raster file).
    bool CompressesImages() const;
    // A colour image's figure form; false, with nothing written, when the
    // compressor cannot have its memory (colour-image file).
    bool FigureImageOut(const unsigned char* pixels, int w, int h, const IntRectT& target,
                        unsigned width, unsigned height);
    void pspx_output_tile(const unsigned char* bytes, int x, int y, int widthBytes, int rows,
                          int rowBytes);
    void pspx_output_tile(SampleEncoder& encoder, const unsigned char* bytes, int x, int y,
                          int widthBytes, int rows, int rowBytes);

public:
    // ---- State record, in declaration order. ----
    DocumentWriter document;       // the output and every byte written to it
    double pointsPerPixel = 0.0;   // device pixels to points
    PostscriptDeviceWindow* deviceWindow = nullptr; // not owned

    WrittenState written;    // what the document has in force
    ColorValue lineColor;    // requested: lines, arcs, FillPolygon, bitmaps
    ColorValue edgeColor;    // requested: outlines, circles, ellipses
    ColorValue fillColor;    // requested: interiors and hatching
    ColorValue textColor;
    ColorValue markerColor;

    float lineWidth = 0.0f;
    float edgeWidth = 0.0f;
    DrwLST lineType{};
    DrwLST edgeType{};
    DrwLJT lineJoin{};
    DrwLJT edgeJoin{};
    unsigned short edgeVisible = 0;
    DrwFST fillStyle{};
    DrwHST hatchStyle{};

    int extentMinX = 0;
    int extentMaxY = 0;
    int extentMinY = 0;
    int extentMaxX = 0;

    // What the document had in force when each open clip was opened; the
    // matching grestore brings it back.
    std::vector<WrittenState> clipStack;

    // ---- Figures, and text beyond ASCII. ----
    // The open document is a figure (the profile asked for one at StartView).
    bool figure = false;
    // The figure's language level, stated in its header; the raster writers
    // raise it where they use what a later level brings.
    int languageLevel = 2;
    // Everything the page has painted, in device pixels: a figure's box.
    psink::InkBox ink;
    // Where the figure's box lines begin in the document, to fill them in
    // at close.
    unsigned long long boxLinesOffset = 0;
    bool boxLinesReserved = false;
    // Whether this document has defined the re-encoded font.
    bool latinFontDefined = false;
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
