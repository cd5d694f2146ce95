/*
 * Builds the benchmark scenes deterministically: MakeScene seeds one splitmix64 generator from the
 * scene kind and hands it to a single builder. That builder fills the matching parts of Scene:
 * paths, circles and arcs, text runs, a 32-bit image or a 1-bit bitmap. Every builder sizes its
 * counts through Scaled and its image sides through ImageSide, so a small scale shrinks a scene
 * but never to nothing. Recipes of one kind share a seed, so lines-50k holds the first 50,000
 * paths of the full lines scene. SceneRecipes names the scenes and FindScene looks them up by
 * name.
 */
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bench {
namespace {

// splitmix64: the same sequence on every platform and standard library, which
// the standard distributions do not promise.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // Advances the state by a fixed step and scrambles a copy with two xor-shift-multiply rounds;
    // the state alone carries the sequence, so equal seeds give equal sequences.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // An integer in [low, high].
    int Between(int low, int high) {
        // The span is formed in 64 bits after the int difference. Between(-60, 60), for example,
        // has span 121 and returns -60 plus a remainder from 0 to 120.
        const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<int>(Next() % span);
    }
    // A real in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    std::uint64_t state_;
};

// MakeScene adds the scene kind to this, so each kind gets its own sequence.
const std::uint64_t kSeed = 20260909;
const double kPi = 3.141592654;      // as the device takes it
// Half of kPi to the same nine decimals; MakeText gives it to upright runs.
const double kQuarterTurn = 1.570796327;

// Rounds the full count times scale to the nearest integer, never below 1. 200,000 at 0.001 gives
// 200, while 50,000 at 0.000001 gives 0.05, which rounds to 0 and is lifted to 1.
long Scaled(long full, double scale) {
    return std::max(1L, std::lround(static_cast<double>(full) * scale));
}

// Both coordinates lie inside the window, from 0 to width-1 and height-1, with x drawn before y.
IntPtT Inside(Random& rnd, const Scene& s) {
    return {rnd.Between(0, s.width - 1), rnd.Between(0, s.height - 1)};
}

int Clamp(int v, int low, int high) { return std::min(std::max(v, low), high); }

// Eight colours: the lines scene cycles through all of them, and the polygons scene keeps the
// first four.
const std::vector<Rgb> kPalette = {{200, 30, 30},  {30, 140, 40},  {20, 60, 190},
                                   {230, 160, 0},  {120, 40, 160}, {0, 150, 160},
                                   {90, 90, 90},   {180, 80, 20}};

// Random walks of 8 points: short segments, as drawings have them.
void MakeLines(Scene& s, Random& rnd, long count) {
    const int kPoints = 8;
    const int kColourRun = 1000;
    s.palette = kPalette;
    // Reserves every point up front, count times 8, so the points vector never reallocates as it
    // grows.
    s.paths.points.reserve(static_cast<size_t>(count) * kPoints);
    for (long i = 0; i < count; ++i) {
        IntPtT p = Inside(rnd, s);
        for (int k = 0; k < kPoints; ++k) {
            // The first point stays where Inside put it; each later one steps up to 60 pixels on
            // each axis and is clamped back into the window.
            if (k > 0) {
                p.x = Clamp(p.x + rnd.Between(-60, 60), 0, s.width - 1);
                p.y = Clamp(p.y + rnd.Between(-60, 60), 0, s.height - 1);
            }
            s.paths.points.push_back(p);
        }
        s.paths.sizes.push_back(kPoints);
        // Colour changes once every kColourRun paths: path 2,500 takes palette index (2500 / 1000)
        // % 8 = 2.
        s.paths.colour.push_back(static_cast<unsigned char>((i / kColourRun) % kPalette.size()));
    }
}

// Convex triangles and quads around a centre, fill colours in turn.
void MakePolygons(Scene& s, Random& rnd, long count) {
    const int kFillColours = 4;
    // Only four fill colours are kept in the palette, and polygon i takes index i % 4, so
    // consecutive polygons differ.
    s.palette.assign(kPalette.begin(), kPalette.begin() + kFillColours);
    for (long i = 0; i < count; ++i) {
        const IntPtT c = Inside(rnd, s);
        const int n = rnd.Between(3, 4);
        const double turn = rnd.Unit() * 2 * kPi;
        for (int k = 0; k < n; ++k) {
            // Vertex k sits at turn + (k + j) * 2π / n, with j in [0, 0.3). The vertices therefore
            // go round the centre in order and never swap: for a quad each lags its quarter-turn
            // step by at most 0.3 of that step.
            const double a = turn + (k + 0.3 * rnd.Unit()) * 2 * kPi / n;
            // Each vertex gets its own radius of 8 to 80 pixels; points are not clamped, so a
            // polygon near an edge can reach outside the window.
            const double r = rnd.Between(8, 80);
            s.paths.points.push_back({c.x + static_cast<int>(std::lround(r * std::cos(a))),
                                      c.y + static_cast<int>(std::lround(r * std::sin(a)))});
        }
        // sizes and colour gain one entry per polygon, parallel to the n points just pushed.
        s.paths.sizes.push_back(n);
        s.paths.colour.push_back(static_cast<unsigned char>(i % kFillColours));
    }
}

// Returns the point r pixels from c at angle a, rounded to whole pixels; arc ends therefore lie on
// their circle up to rounding.
IntPtT Towards(const IntPtT& c, int r, double a) {
    return {c.x + static_cast<int>(std::lround(r * std::cos(a))),
            c.y + static_cast<int>(std::lround(r * std::sin(a)))};
}

void MakeCircles(Scene& s, Random& rnd, double scale) {
    s.edge = {20, 60, 190};
    s.line = {200, 30, 30};
    // Circles and arcs are counted separately, 50,000 and 20,000 at scale 1, and Calls adds the
    // two.
    const long circles = Scaled(50000, scale);
    const long arcs = Scaled(20000, scale);
    for (long i = 0; i < circles; ++i) s.circles.push_back({Inside(rnd, s), rnd.Between(2, 150)});
    for (long i = 0; i < arcs; ++i) {
        const IntPtT c = Inside(rnd, s);
        const int r = rnd.Between(5, 150);
        // Start and end directions are drawn independently, so an arc may span any angle and its
        // two ends may coincide after rounding.
        s.arcs.push_back({c, r, Towards(c, r, rnd.Unit() * 2 * kPi),
                          Towards(c, r, rnd.Unit() * 2 * kPi)});
    }
}

// Printable ASCII, parentheses and backslashes included.
void MakeText(Scene& s, Random& rnd, double scale) {
    const long count = Scaled(20000, scale);
    for (long i = 0; i < count; ++i) {
        TextItem t;
        t.position = Inside(rnd, s);
        t.height = rnd.Between(10, 14);
        // One Between(0, 1) draw per run chooses a quarter turn or none.
        t.angle = rnd.Between(0, 1) ? kQuarterTurn : 0.0;
        const int length = rnd.Between(8, 20);
        for (int k = 0; k < length; ++k) {
            // Codes 32 to 126 run from space to tilde, so every character is printable and both
            // forms hold the same codes.
            const char c = static_cast<char>(rnd.Between(32, 126));
            t.ascii.push_back(c);
            t.wide.push_back(static_cast<unsigned short>(c));
        }
        // Only the wide form gets a terminating 0; ascii stays without one, so its size equals the
        // run length.
        t.wide.push_back(0);
        s.texts.push_back(std::move(t));
    }
}

int ImageSide(int full, double scale) {
    return std::max(1, static_cast<int>(std::lround(full * std::sqrt(scale))));
}

// Smooth ramps with a little noise, as a photograph or a shaded map has them.
void MakeImage32(Scene& s, Random& rnd, double scale) {
    const int side = ImageSide(2000, scale);
    // Replaces any earlier image. The loop below writes pixels straight through peekData, stepping
    // four bytes a pixel across all rows in one run.
    s.image.reset(new CImg32(side, side));
    // At full size a 2000-pixel image placed here ends at x 2999 and y 2499, inside the 4000 x
    // 3000 window.
    s.imageCorner = {1000, 500};
    unsigned char* p = s.image->peekData();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x, p += 4) {
            // Noise comes from the low four bits, giving -8 to 7, and is shared by all three
            // channels of the pixel.
            const int noise = static_cast<int>(rnd.Next() & 15) - 8;
            // Channel 0 ramps with x and channel 1 with y, from 0 towards 255. Channel 2 is the
            // low byte of x xor y. All three are clamped after the noise is added.
            p[0] = static_cast<unsigned char>(Clamp(x * 255 / side + noise, 0, 255));
            p[1] = static_cast<unsigned char>(Clamp(y * 255 / side + noise, 0, 255));
            p[2] = static_cast<unsigned char>(Clamp(((x ^ y) & 255) + noise, 0, 255));
            p[3] = 255;
        }
    }
}

// A lattice of random values, smoothly interpolated: one octave of texture.
class ValueNoise {
public:
    // The lattice holds side / cell + 2 values per axis, so At can read cell cx + 1 for every x
    // below side. Side 2000 with cell 250 gives a 10 x 10 lattice, and x 1999 reads cells 7 and 8.
    ValueNoise(Random& rnd, int side, int cell) : cell_(cell), n_(side / cell + 2) {
        for (int i = 0; i < n_ * n_; ++i) v_.push_back(static_cast<float>(rnd.Unit()));
    }
    // In [0, 1].
    float At(int x, int y) const {
        // Bilinear blend of the four lattice values around (x, y), weighted by smoothed fractions.
        // x 375 with cells of 250 lies in cell 1 at fraction 0.5, which Smooth leaves at 0.5.
        const int cx = x / cell_, cy = y / cell_;
        const float fx = Smooth(static_cast<float>(x % cell_) / cell_);
        const float fy = Smooth(static_cast<float>(y % cell_) / cell_);
        const float a = v_[cy * n_ + cx], b = v_[cy * n_ + cx + 1];
        const float c = v_[(cy + 1) * n_ + cx], d = v_[(cy + 1) * n_ + cx + 1];
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
    }

private:
    // 3t² - 2t³ is 0 at 0 and 1 at 1, with zero slope at both ends, so no creases show at cell
    // borders.
    static float Smooth(float t) { return t * t * (3 - 2 * t); }
    int cell_, n_;
    std::vector<float> v_;
};

// A photograph's traits: a sky that brightens towards the horizon, textured
// ground at several scales, a few soft-edged shapes, and sensor noise.
void MakePhoto(Scene& s, Random& rnd, double scale) {
    const int side = ImageSide(2000, scale);
    s.image.reset(new CImg32(side, side));
    s.imageCorner = {1000, 500};
    // Four octaves, with cells of an eighth, a fortieth and a 250th of the side, and of 2 pixels;
    // the max keeps every cell at least 1 pixel on small images. Each constructor consumes rnd in
    // turn.
    const ValueNoise coarse(rnd, side, std::max(1, side / 8)), middle(rnd, side, std::max(1, side / 40));
    const ValueNoise fine(rnd, side, std::max(1, side / 250)), grain(rnd, side, 2);
    struct Blob {
        double x, y, r;
        float tone[3];
    };
    std::vector<Blob> blobs;
    // Twelve blobs, centred anywhere across, from the horizon row (0.4 of the side) down to the
    // bottom. Each has a radius of 3 % to 13 % of the side and a random tone per channel.
    for (int i = 0; i < 12; ++i) {
        Blob b{rnd.Unit() * side, side * (0.4 + 0.6 * rnd.Unit()), side * (0.03 + 0.1 * rnd.Unit()),
               {static_cast<float>(rnd.Unit()), static_cast<float>(rnd.Unit()),
                static_cast<float>(rnd.Unit())}};
        blobs.push_back(b);
    }
    const int horizon = side * 2 / 5; // rows from the top
    unsigned char* p = s.image->peekData();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x, p += 4) {
            float c[3];
            // The weights sum to 1 and each octave lies in [0, 1], so texture stays in [0, 1].
            const float texture = 0.5f * coarse.At(x, y) + 0.3f * middle.At(x, y) +
                                  0.15f * fine.At(x, y) + 0.05f * grain.At(x, y);
            if (y < horizon) {
                // t runs from 0 at the top to just under 1 at the horizon, so the sky brightens
                // downwards towards it.
                const float t = static_cast<float>(y) / horizon;
                c[0] = 0.35f + 0.5f * t + 0.08f * texture;
                c[1] = 0.55f + 0.35f * t + 0.08f * texture;
                c[2] = 0.85f + 0.1f * t + 0.05f * texture;
            } else {
                c[0] = 0.25f + 0.45f * texture;
                c[1] = 0.3f + 0.4f * middle.At(x, y) * texture + 0.1f * fine.At(x, y);
                c[2] = 0.1f + 0.25f * texture;
            }
            for (const Blob& b : blobs) {
                // d is the signed distance from the blob's rim, negative inside. Within 2 pixels
                // of the rim the weight ramps from 1 at d = -2 to 0 at d = 2, and is 0.5 on the
                // rim itself. Later blobs paint over earlier ones.
                const double d = std::hypot(x - b.x, y - b.y) - b.r;
                if (d > 2) continue;
                const float w = d < -2 ? 1.0f : static_cast<float>((2 - d) / 4);
                for (int k = 0; k < 3; ++k)
                    c[k] = c[k] * (1 - w) + w * (b.tone[k] * (0.7f + 0.3f * fine.At(x, y)));
            }
            for (int k = 0; k < 3; ++k) {
                // Two draws of 0 to 2 less 2 give noise from -2 to 2, with 0 most likely.
                const int noise = static_cast<int>(rnd.Next() % 3) + static_cast<int>(rnd.Next() % 3) - 2;
                // c[k] * 255 plus noise can pass 255 or fall below 0, hence the clamp.
                p[k] = static_cast<unsigned char>(Clamp(static_cast<int>(c[k] * 255) + noise, 0, 255));
            }
            p[3] = 255;
        }
    }
}

// About 2 % of the 64 x 64 tiles hold a filled disc; the rest is blank.
void MakeBitmap(Scene& s, Random& rnd, double scale) {
    // A 4000-pixel side at full size, cut into 64 x 64 tiles; the last row and column of tiles may
    // be partial.
    const int side = ImageSide(4000, scale);
    const int kTile = 64;
    s.bitmap.reset(new CImg1(side, side));
    s.imageCorner = {0, 0};
    s.line = {20, 60, 190};
    unsigned char* bits = s.bitmap->peekData();
    // Rows are found at the bitmap's own stride rather than assumed from the side.
    const int rowBytes = s.bitmap->GetBytesPerRow();
    for (int ty = 0; ty < side; ty += kTile) {
        for (int tx = 0; tx < side; tx += kTile) {
            // Each tile takes one Unit draw and holds a disc with chance 0.02; a tile without a
            // disc draws nothing more.
            if (rnd.Unit() >= 0.02) continue;
            const int r = rnd.Between(6, 24);
            // The centre lies at least r from the tile's edges, so a disc stays inside its own
            // tile: at r = 24 the offset runs from 24 to 39.
            const int cx = tx + rnd.Between(r, kTile - 1 - r);
            const int cy = ty + rnd.Between(r, kTile - 1 - r);
            // The loops stop at the image border, so a disc in a partial edge tile is cut there.
            for (int y = std::max(0, cy - r); y <= std::min(side - 1, cy + r); ++y) {
                for (int x = std::max(0, cx - r); x <= std::min(side - 1, cx + r); ++x) {
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
                    // Pixel x sets a bit in byte x / 8, highest bit first: x = 10 sets 0x20 in
                    // byte 1.
                    bits[y * rowBytes + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
                }
            }
        }
    }
}

} // namespace

// Image32 and Bitmap fall to the default and count as one call; Empty counts none.
long Scene::Calls() const {
    switch (kind) {
    case SceneKind::Lines:
    case SceneKind::Polygons: return static_cast<long>(paths.sizes.size());
    case SceneKind::Circles: return static_cast<long>(circles.size() + arcs.size());
    case SceneKind::Text: return static_cast<long>(texts.size());
    case SceneKind::Empty: return 0;
    default: return 1;
    }
}

IntRectT Scene::ImageTarget() const {
    // The size comes from the image if there is one, else from the bitmap, else it is 0.
    const int w = image ? image->GetWidth() : bitmap ? bitmap->GetWidth() : 0;
    const int h = image ? image->GetHeight() : bitmap ? bitmap->GetHeight() : 0;
    const int x0 = imageCorner.x, y0 = imageCorner.y;
    const int x1 = x0 + w - 1, y1 = y0 + h - 1;
    // Corners run from (x0, y0) up to (x0, y1), across to (x1, y1) and down to (x1, y0). With no
    // image, x1 and y1 fall one below x0 and y0.
    return IntRectT{{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}};
}

const std::vector<SceneRecipe>& SceneRecipes() {
    // Built once, on the first call; FindScene hands out pointers into it that stay valid for the
    // whole run. A polylines value of 0 keeps the builder's own count.
    static const std::vector<SceneRecipe> recipes = {
        {"lines", SceneKind::Lines, 0},           {"polygons", SceneKind::Polygons, 0},
        {"circles", SceneKind::Circles, 0},       {"text", SceneKind::Text, 0},
        {"image32", SceneKind::Image32, 0},       {"photo", SceneKind::Image32, 0},
        {"bitmap", SceneKind::Bitmap, 0},         {"empty", SceneKind::Empty, 0},
        {"lines-50k", SceneKind::Lines, 50000}, {"lines-400k", SceneKind::Lines, 400000}};
    return recipes;
}

const SceneRecipe* FindScene(const std::string& name) {
    // Linear search by exact name; returns nullptr when no recipe matches.
    for (const SceneRecipe& recipe : SceneRecipes())
        if (name == recipe.name) return &recipe;
    return nullptr;
}

Scene MakeScene(const SceneRecipe& recipe, double scale) {
    Scene s;
    s.kind = recipe.kind;
    s.name = recipe.name;
    // Seeded by kind, so image32 and photo share a seed, and lines, lines-50k and lines-400k all
    // draw the same sequence.
    Random rnd(kSeed + static_cast<std::uint64_t>(recipe.kind));
    switch (recipe.kind) {
    case SceneKind::Lines:
        // A recipe's own polyline count replaces the 200,000 default, and the scale applies to
        // either.
        MakeLines(s, rnd, Scaled(recipe.polylines > 0 ? recipe.polylines : 200000, scale));
        break;
    case SceneKind::Polygons: MakePolygons(s, rnd, Scaled(50000, scale)); break;
    case SceneKind::Circles: MakeCircles(s, rnd, scale); break;
    case SceneKind::Text: MakeText(s, rnd, scale); break;
    case SceneKind::Image32:
        // photo shares the Image32 kind with image32, so only the name tells the two builders
        // apart.
        if (std::string(recipe.name) == "photo")
            MakePhoto(s, rnd, scale);
        else
            MakeImage32(s, rnd, scale);
        break;
    case SceneKind::Bitmap: MakeBitmap(s, rnd, scale); break;
    case SceneKind::Empty: break;
    }
    return s;
}

} // namespace bench
