// A scene as psdraw reads it: the document's profile, and commands that
// drive the device, one for each line that holds one. Each command states
// its kind and carries its arguments in named fields.
#ifndef PSDRAW_SCENE_H
#define PSDRAW_SCENE_H

#include <psdevice.h>

#include <memory>
#include <string>
#include <vector>

// What a command does with the device.
enum class CommandKind {
    Document,  // shapes the document (paper, window): before any other command
    Attribute, // set on the drawing context, sent with the next primitive
    Drawing    // a primitive or a page operation (clip, erase, levels)
};

enum class SceneOp {
    Document, Paper, Window, Origin, MmPerPixel,
    LineColor, LineWidth, LineType, LineJoin,
    EdgeColor, EdgeWidth, EdgeType, EdgeJoin, EdgeVisible,
    FillColor, FillStyle, HatchStyle, TextColor, MarkerColor,
    Polyline, FillPolygon, FilledPolygon, PolygonSet,
    Circle, FilledCircle, Arc, CircularArc, ArcClose,
    Ellipse, EllipticalArc, EllipticalArcClose,
    Text, Image, Clip, Unclip, Erase, LevelStart, LevelEnd
};

struct SceneColor {
    int red = 0;
    int green = 0;
    int blue = 0;
};

struct SceneRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// One command. Only the fields of its operation are set; names already
// stand for their values (a line type "dashed" is 1).
struct SceneCommand {
    SceneOp op = SceneOp::Polyline;
    CommandKind kind = CommandKind::Drawing;
    int line = 0; // line of the scene it stands on

    // Attributes: a colour, or one value (width, type, join, style, on/off).
    SceneColor color;
    int value = 0;

    // Polylines, polygons, polygon sets; a polygon set's edge flags.
    std::vector<IntPtT> points;
    std::vector<DrwEdgeFT> flags;
    // Circles, arcs and ellipses: the centre, the radius, the ends of two
    // conjugate semi-diameters, the directions an arc runs from and to (or
    // its angles in degrees), how a closed arc closes.
    IntPtT center{0, 0};
    int radius = 0;
    IntPtT axisU{0, 0};
    IntPtT axisV{0, 0};
    IntPtT from{0, 0};
    IntPtT to{0, 0};
    double startAngle = 0.0;
    double endAngle = 0.0;
    int closure = 0;
    // Clips and erases.
    SceneRect rect;
    // Text and images: where they go.
    IntPtT at{0, 0};
    int textHeight = 0;
    int textAngle = 0;                // whole degrees
    std::vector<unsigned short> text; // the run, ended by a 0
    int imageWidth = 0;               // 0 by 0: the image's own size
    int imageHeight = 0;
    std::string path;                 // the image file as written
    std::shared_ptr<IImg> image;      // set by whoever reads the file
    // Levels.
    int level = 0;
};

// The profile of the document; the defaults are those of a scene that sets
// nothing: a figure, 800 x 600 pixels of 0.25 mm at origin 0 0 (on A4 when
// a page is asked for).
struct SceneProfile {
    bool page = false;          // a page on a sheet rather than a figure
    int paperType = 5;          // 0 to 9: a standard sheet; -1: custom size
    double paperWidth = 0.0;    // custom size, in units of mmPerUnit
    double paperHeight = 0.0;
    double mmPerUnit = 1.0;
    int widthPixels = 800;
    int heightPixels = 600;
    int originX = 0;
    int originY = 0;
    double mmPerPixel = 0.25;
};

// A whole scene in memory: for tests and small tools. psdraw itself plays a
// scene as it reads it.
struct Scene {
    std::string name; // the scene's name in messages
    SceneProfile profile;
    std::vector<SceneCommand> commands; // attribute and drawing commands
};

#endif
