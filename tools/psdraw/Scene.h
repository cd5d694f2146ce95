// A scene as psdraw reads it: the document's profile and the list of
// commands that drive the device, one for each line that holds one.
#ifndef PSDRAW_SCENE_H
#define PSDRAW_SCENE_H

#include <memory>
#include <string>
#include <vector>

class IImg;

enum class SceneOp {
    // Attributes: set on the drawing context, sent with the next primitive.
    LineColor, LineWidth, LineType, LineJoin,
    EdgeColor, EdgeWidth, EdgeType, EdgeJoin, EdgeVisible,
    FillColor, FillStyle, HatchStyle, TextColor, MarkerColor,
    // Primitives and page operations.
    Polyline, FillPolygon, FilledPolygon, PolygonSet,
    Circle, FilledCircle, Arc, CircularArc, ArcClose,
    Ellipse, EllipticalArc, EllipticalArcClose,
    Text, Image, Clip, Unclip, Erase, LevelStart, LevelEnd
};

struct SceneCommand {
    SceneOp op = SceneOp::Polyline;
    int line = 0;                     // line of the scene it stands on
    // The whole numbers in the order written, names already turned into
    // their values: points as x y, polygon sets as x y flag, colours as r g b.
    std::vector<int> values;
    double startAngle = 0.0;          // arc: degrees
    double endAngle = 0.0;
    std::vector<unsigned short> text; // text: the run, ended by a 0
    std::string path;                 // image: the file as written
    std::shared_ptr<IImg> image;      // image: read before drawing
};

// The profile of the document; the defaults are those of a scene that sets
// nothing: A4, 800 x 600 pixels of 0.25 mm at origin 0 0.
struct SceneProfile {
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

struct Scene {
    std::string name; // the scene's name in messages
    SceneProfile profile;
    std::vector<SceneCommand> commands;
};

#endif
