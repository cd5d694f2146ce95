// The device, driven as a host drives it: profile, drawing context, the
// primitives, and the close that finishes the document.
#include <vector>

#include "Peer.h"

namespace bench {
namespace {

// Any paper type beyond the standard sheets 0 to 9 takes the paper's own size.
const int kCustomPaper = 10;

ColorValue ColourOf(const Rgb& c) { return ColorValue(c.r, c.g, c.b); }

// Colours are converted once in the constructor, and the contexts are given pointers to these
// members.
class DevicePeer : public Peer {
public:
    // documentKind is 0 for a page document and 1 for a figure document, as the two factories
    // below pass.
    DevicePeer(const Scene& scene, int documentKind)
        : scene_(scene), documentKind_(documentKind), edge_(ColourOf(scene.edge)), line_(ColourOf(scene.line)),
          text_(ColourOf(scene.text)) {
        for (const Rgb& c : scene.palette) palette_.push_back(ColourOf(c));
    }

    bool Draw(const char* path) override {
        // A sheet of the window's size, as cairo's page has.
        DevicePaper paper;
        paper.paperType = kCustomPaper;
        // The sheet is given in millimetres, the window's pixels times millimetres per pixel, with
        // one unit per millimetre.
        paper.paperWidth = scene_.width * scene_.mmPerPixel;
        paper.paperHeight = scene_.height * scene_.mmPerPixel;
        paper.mmPerUnit = 1.0;
        DeviceProfile profile;
        profile.paper = &paper;
        profile.outputKind = 0;
        profile.outputName = const_cast<char*>(path);
        profile.widthPixels = scene_.width;
        profile.heightPixels = scene_.height;
        profile.mmPerPixel = scene_.mmPerPixel;
        profile.documentKind = documentKind_;
        // Paper, profile and context are locals handed to the device by pointer, so the device is
        // deleted before they go out of scope.
        DeviceContext gc;

        IDevice* dev = PostscriptDeviceFactory::create();
        if (!dev) return false;
        Device* base = static_cast<Device*>(dev);
        // Profile and context are attached before Connect, the first call made on the device.
        base->profile = &profile;
        base->gc = &gc;
        // On a failed connection only the device exists yet, so only it is deleted.
        if (!dev->Connect(nullptr)) {
            delete dev;
            return false;
        }
        IDeviceWindow* win = dev->CreateDeviceWindow(nullptr, nullptr);
        dev->StartView(0);
        Body(dev, gc);
        // CloseDevice finishes the document; only a result of 1 counts as written, and the window
        // is deleted before the device.
        const unsigned short ok = dev->CloseDevice();
        delete win;
        delete dev;
        return ok == 1;
    }

private:
    // Settings made on gc are handed to the device here, after which its change marks are cleared.
    static void Apply(IDevice* dev, DeviceContext& gc) {
        dev->SetDeviceContext(&gc);
        gc.ClearChanges();
    }

    void Body(IDevice* dev, DeviceContext& gc) {
        DeviceLineContext* line = gc.GetLineContext();
        DeviceEdgeContext* edge = gc.GetEdgeContext();
        // Lines and edges share one style: solid, a pixel wide, mitred; edges are made visible and
        // everything is applied once before drawing.
        line->SetWidth(1);
        line->SetType(DrwLST_Solid);
        line->SetJoin(DrwLJT_Mitre);
        line->SetColor(&line_);
        edge->SetWidth(1);
        edge->SetType(DrwLST_Solid);
        edge->SetJoin(DrwLJT_Mitre);
        edge->SetVisibility(1);
        edge->SetColor(&edge_);
        gc.GetFillContext()->SetStyle(DrwFST_Solid);
        gc.GetCharContext()->SetColor(&text_);
        Apply(dev, gc);

        switch (scene_.kind) {
        case SceneKind::Lines: Paths(dev, gc, false); break;
        case SceneKind::Polygons: Paths(dev, gc, true); break;
        case SceneKind::Circles:
            for (const CircleItem& c : scene_.circles) {
                // Circle and Text take non-const points, so the scene's points are copied first.
                IntPtT centre = c.centre;
                dev->Circle(&centre, c.radius);
            }
            for (const ArcItem& a : scene_.arcs) dev->CircularArc(a.centre, a.radius, a.start, a.end);
            break;
        case SceneKind::Text:
            for (const TextItem& t : scene_.texts) {
                // The run is zeroed, then given height, angle and a pointer into t.wide, which the
                // scene keeps alive through the call.
                DevTxtT run{};
                run.height = t.height;
                run.angle = t.angle;
                run.text = t.wide.data();
                IntPtT at = t.position;
                dev->Text(&at, &run);
            }
            break;
        case SceneKind::Image32: dev->DisplayImage(scene_.image.get(), scene_.ImageTarget()); break;
        case SceneKind::Bitmap: dev->DisplayImage(scene_.bitmap.get(), scene_.ImageTarget()); break;
        case SceneKind::Empty: break;
        }
    }

    // Polylines in the line colour, or filled polygons in the fill colour,
    // the colour set through the context only when it changes.
    void Paths(IDevice* dev, DeviceContext& gc, bool filled) {
        // Polygons take their colour from the fill context and polylines from the line context;
        // each path uses sizes[i] points from p.
        const PathList& paths = scene_.paths;
        // The device only reads the points; Polyline's signature is the host
        // framework's.
        IntPtT* p = const_cast<IntPtT*>(paths.points.data());
        int current = -1;
        for (size_t i = 0; i < paths.sizes.size(); ++i) {
            const int colour = paths.colour[i];
            // The context is changed and applied only when the palette entry differs from the
            // last; -1 forces the first.
            if (colour != current) {
                if (filled)
                    gc.GetFillContext()->SetColor(&palette_[colour]);
                else
                    gc.GetLineContext()->SetColor(&palette_[colour]);
                Apply(dev, gc);
                current = colour;
            }
            if (filled)
                dev->FilledPolygon(p, paths.sizes[i]);
            else
                dev->Polyline(p, paths.sizes[i]);
            p += paths.sizes[i];
        }
    }

    const Scene& scene_;
    const int documentKind_;
    ColorValue edge_, line_, text_;
    std::vector<ColorValue> palette_;
};

} // namespace

std::unique_ptr<Peer> MakeDevicePeer(const Scene& scene) {
    return std::unique_ptr<Peer>(new DevicePeer(scene, 0));
}

std::unique_ptr<Peer> MakeFigurePeer(const Scene& scene) {
    return std::unique_ptr<Peer>(new DevicePeer(scene, 1));
}

} // namespace bench
