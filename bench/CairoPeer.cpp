// cairo's PostScript surface in EPS mode, the peer a C or C++ program would
// otherwise pick. User space is set to the device's: device pixels, y up,
// origin at the lower left; each scene is drawn with the calls a cairo
// program would make for it.
#include <cairo-ps.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>

#include "Peer.h"

namespace bench {
namespace {

// Two pi, the end angle that makes cairo_arc trace a whole circle from angle 0.
const double kFullTurn = 6.283185307179586;

// The byte at the lowest address of the word 1 is 1 only when the least significant byte comes
// first.
bool LittleEndian() {
    const std::uint32_t one = 1;
    return *reinterpret_cast<const unsigned char*>(&one) == 1;
}

// cairo takes channels from 0 to 1, so 128 becomes about 0.502.
void Source(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// Holds the scene by reference, so the scene must outlive the peer; the image or mask surface is
// built in the constructor, outside the timed Draw.
class CairoPeer : public Peer {
public:
    explicit CairoPeer(const Scene& scene) : scene_(scene) {
        if (scene.image) image_ = ColourSurface(*scene.image);
        if (scene.bitmap) image_ = MaskSurface(*scene.bitmap);
    }
    ~CairoPeer() override {
        if (image_) cairo_surface_destroy(image_);
    }

    // The page is sized in points: for 1000 pixels at 0.25 mm each, 250 mm times 72/25.4 gives
    // about 708.7 points.
    bool Draw(const char* path) override {
        const double pointsPerPixel = scene_.mmPerPixel * 72.0 / 25.4;
        const double width = scene_.width * pointsPerPixel;
        const double height = scene_.height * pointsPerPixel;
        // cairo hands back an error surface instead of null on failure, so the status is checked
        // and the surface still destroyed.
        cairo_surface_t* surface = cairo_ps_surface_create(path, width, height);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return false;
        }
        // EPS mode is set before anything is drawn on the page.
        cairo_ps_surface_set_eps(surface, 1);
        cairo_t* cr = cairo_create(surface);
        // Translate then scale maps a device point (x, y) to (x times the scale, height minus y
        // times the scale), putting y 0 at the bottom edge.
        cairo_translate(cr, 0, height);
        cairo_scale(cr, pointsPerPixel, -pointsPerPixel);
        Body(cr);
        // The context's error status stays set once any call fails, so one check after the whole
        // body is enough.
        bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        // Finishing writes out the rest of the file, and write errors show up in the surface's
        // status only then, hence the second check.
        cairo_surface_finish(surface);
        ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        return ok;
    }

private:
    // An image surface whose rows of 32-bit words fillRow(y, words) writes.
    template <class FillRow>
    static cairo_surface_t* Surface(cairo_format_t format, int w, int h, FillRow fillRow) {
        // New image surfaces start with all pixels zero, which MaskSurface relies on when it only
        // sets bits; when the data pointer is null no row is filled.
        cairo_surface_t* s = cairo_image_surface_create(format, w, h);
        unsigned char* row = cairo_image_surface_get_data(s);
        // The stride can exceed the width in bytes, so rows advance by it rather than by w words.
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; row && y < h; ++y, row += stride)
            fillRow(y, reinterpret_cast<std::uint32_t*>(row));
        // Tells cairo that its pixel data was written directly.
        cairo_surface_mark_dirty(s);
        return s;
    }

    // RGB24: one native-endian 32-bit word a pixel, x r g b from the top.
    static cairo_surface_t* ColourSurface(CImg32& image) {
        const unsigned char* pixels = image.peekData();
        const int w = image.GetWidth();
        return Surface(CAIRO_FORMAT_RGB24, w, image.GetHeight(), [&](int y, std::uint32_t* out) {
            // The source rows are taken as packed w times 4 bytes apart, with bytes 0 to 2 as r, g
            // and b; bytes 10, 20, 30 become 0x000A141E.
            const unsigned char* p = pixels + static_cast<size_t>(y) * w * 4;
            for (int x = 0; x < w; ++x, p += 4)
                out[x] = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        });
    }

    // A1: 32-bit native-endian words, the first pixel in the low bit on a
    // little-endian machine and in the high bit on a big-endian one.
    static cairo_surface_t* MaskSurface(CImg1& bitmap) {
        const unsigned char* bits = bitmap.peekData();
        const int w = bitmap.GetWidth();
        const int rowBytes = bitmap.GetBytesPerRow();
        const bool little = LittleEndian();
        return Surface(CAIRO_FORMAT_A1, w, bitmap.GetHeight(), [&](int y, std::uint32_t* out) {
            const unsigned char* row = bits + static_cast<size_t>(y) * rowBytes;
            for (int x = 0; x < w; ++x) {
                // Source bits run from the high bit of each byte: pixel 37 is bit 0x04 of byte 4.
                // It lands in word 1 at bit 5 when little-endian, and at bit 26 when big-endian.
                if (!(row[x / 8] & (0x80 >> (x % 8)))) continue;
                out[x / 32] |= std::uint32_t(1) << (little ? x % 32 : 31 - x % 32);
            }
        });
    }

    void Body(cairo_t* cr) {
        // One unit of user space is one device pixel, so strokes are a pixel wide.
        cairo_set_line_width(cr, 1);
        switch (scene_.kind) {
        case SceneKind::Lines: Paths(cr, false); break;
        case SceneKind::Polygons: Paths(cr, true); break;
        case SceneKind::Circles: Circles(cr); break;
        case SceneKind::Text: Texts(cr); break;
        case SceneKind::Image32:
        case SceneKind::Bitmap: Image(cr); break;
        case SceneKind::Empty: break;
        }
    }

    void Paths(cairo_t* cr, bool filled) {
        const PathList& paths = scene_.paths;
        // Points of all paths lie end to end; path i takes sizes[i] of them, and p advances past
        // them after each path.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        const IntPtT* p = paths.points.data();
        int current = -1;
        for (size_t i = 0; i < paths.sizes.size(); ++i) {
            const int colour = paths.colour[i];
            // For polylines the colour changes only between differing palette entries; -1 forces
            // the first set.
            if (!filled && colour != current) {
                Source(cr, scene_.palette[colour]);
                current = colour;
            }
            cairo_move_to(cr, p[0].x, p[0].y);
            for (int k = 1; k < paths.sizes[i]; ++k) cairo_line_to(cr, p[k].x, p[k].y);
            if (filled) {
                cairo_close_path(cr);
                // Filled polygons switch between fill and edge colour for every path, so the
                // source is set each time.
                Source(cr, scene_.palette[colour]);
                // Preserving the path lets the following stroke outline the same shape in the edge
                // colour; the stroke then clears it.
                cairo_fill_preserve(cr);
                Source(cr, scene_.edge);
            }
            cairo_stroke(cr);
            p += paths.sizes[i];
        }
    }

    void Circles(cairo_t* cr) {
        Source(cr, scene_.edge);
        for (const CircleItem& c : scene_.circles) {
            cairo_arc(cr, c.centre.x, c.centre.y, c.radius, 0, kFullTurn);
            cairo_stroke(cr);
        }
        Source(cr, scene_.line);
        for (const ArcItem& a : scene_.arcs) {
            // The angles of start and end are measured from the centre. cairo draws toward
            // increasing angle and adds two pi to a smaller end, so from 3 to -3 it draws the
            // short arc of about 0.28 radians.
            const double from = std::atan2(a.start.y - a.centre.y, a.start.x - a.centre.x);
            const double to = std::atan2(a.end.y - a.centre.y, a.end.x - a.centre.x);
            cairo_arc(cr, a.centre.x, a.centre.y, a.radius, from, to);
            cairo_stroke(cr);
        }
    }

    // Glyphs are drawn upright: the run's own space turns by its angle and
    // flips y back.
    void Texts(cairo_t* cr) {
        Source(cr, scene_.text);
        cairo_select_font_face(cr, "Courier", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        for (const TextItem& t : scene_.texts) {
            // Save and restore keep the page transform for the next run; rotating before the flip
            // turns text from the page's +x toward its +y.
            cairo_save(cr);
            cairo_translate(cr, t.position.x, t.position.y);
            cairo_rotate(cr, t.angle);
            cairo_scale(cr, 1, -1);
            cairo_set_font_size(cr, t.height);
            cairo_move_to(cr, 0, 0);
            cairo_show_text(cr, t.ascii.c_str());
            cairo_restore(cr);
        }
    }

    // At its own size, first row at the top, as the device places it.
    void Image(cairo_t* cr) {
        // Target corners are inclusive, so rows 10 to 109 give a height of 100.
        const IntRectT target = scene_.ImageTarget();
        const int h = target.corner[1].y - target.corner[0].y + 1;
        cairo_save(cr);
        // Moving to the target's top edge and flipping y puts surface row 0 at the top, later rows
        // below it.
        cairo_translate(cr, target.corner[0].x, target.corner[0].y + h);
        cairo_scale(cr, 1, -1);
        if (scene_.kind == SceneKind::Image32) {
            cairo_set_source_surface(cr, image_, 0, 0);
            cairo_paint(cr);
        } else {
            Source(cr, scene_.line);
            // The bitmap acts as a mask: set bits are painted in the line colour and clear bits
            // leave the page untouched.
            cairo_mask_surface(cr, image_, 0, 0);
        }
        cairo_restore(cr);
    }

    const Scene& scene_;
    // Null unless the scene has an image or a bitmap.
    cairo_surface_t* image_ = nullptr;
};

} // namespace

std::unique_ptr<Peer> MakeCairoPeer(const Scene& scene) {
    return std::unique_ptr<Peer>(new CairoPeer(scene));
}

// True in builds that compile this peer.
bool HaveCairo() { return true; }

} // namespace bench
