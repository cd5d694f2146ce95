// The benchmark scenes: deterministic drawings (a fixed-seed generator) in a
// 4000 x 3000 pixel window at 0.25 mm a pixel, held in memory before any peer
// draws them, so that only the drawing is timed.
#ifndef PSDEVICE_BENCH_SCENE_H
#define PSDEVICE_BENCH_SCENE_H

#include <psdevice.h>

#include <memory>
#include <string>
#include <vector>

namespace bench {

struct Rgb {
    unsigned char r, g, b;
};

// Paths of several points each: polylines or polygons.
struct PathList {
    std::vector<IntPtT> points;
    std::vector<int> sizes;              // points of each path, in order
    std::vector<unsigned char> colour;   // palette index of each path
};

struct CircleItem {
    IntPtT centre;
    int radius;
};

// An arc from the direction of start to the direction of end.
struct ArcItem {
    IntPtT centre;
    int radius;
    IntPtT start, end;
};

struct TextItem {
    IntPtT position;
    int height;
    double angle;                   // radians: 0 or a quarter turn
    std::vector<unsigned short> wide; // the run as the device takes it, 0-ended
    std::string ascii;              // the same run as UTF-8
};

// Empty: nothing drawn, the document's own cost (not timed).
enum class SceneKind { Lines, Polygons, Circles, Text, Image32, Bitmap, Empty };

struct Scene {
    SceneKind kind = SceneKind::Lines;
    std::string name;
    int width = 4000;
    int height = 3000;
    double mmPerPixel = 0.25;

    std::vector<Rgb> palette;
    Rgb edge{0, 0, 0};   // outlines of polygons and circles
    Rgb line{0, 0, 0};   // arcs, bitmap ink
    Rgb text{0, 0, 0};

    PathList paths;                 // Lines, Polygons
    std::vector<CircleItem> circles; // Circles
    std::vector<ArcItem> arcs;       // Circles
    std::vector<TextItem> texts;     // Text
    std::unique_ptr<CImg32> image;   // Image32
    std::unique_ptr<CImg1> bitmap;   // Bitmap
    IntPtT imageCorner{0, 0};        // lower left corner of either image

    // Primitives drawn: paths, circles and arcs, runs, or 1 for an image.
    long Calls() const;
    // The target rectangle of the image at its own size.
    IntRectT ImageTarget() const;
};

// A scene by name: the timed scenes (lines, polygons, circles, text,
// image32, photo, bitmap), the empty document, and the lines scene at 50,000
// and 400,000 polylines (lines-50k, lines-400k), which show whether memory
// grows with the count.
struct SceneRecipe {
    const char* name;
    SceneKind kind;
    long polylines; // Lines only; 0: the scene's own count
};
const std::vector<SceneRecipe>& SceneRecipes();
const SceneRecipe* FindScene(const std::string& name);

// Builds a scene at its full size times scale (at least one primitive; images
// shrink by the square root of scale).
Scene MakeScene(const SceneRecipe& recipe, double scale);

} // namespace bench

#endif
