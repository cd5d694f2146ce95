// The device's life: creation, connection to a file or a pipe, the window and
// level records, and the close with the trailer that states the bounding box.
#include <cmath>
#include <new>

#include "postscript/FigureProlog.h"
#include "postscript/PostscriptDevice.h"
#include "postscript/Saturate.h"

namespace {
// The profile's output kind that names a command to pipe the document into.
const int kPipeOutput = 2;
} // namespace

PostscriptDevice::PostscriptDevice() = default;

PostscriptDevice::~PostscriptDevice() {
    // A host that deletes its device without closing it still gets a whole
    // document, and its file or command is not left open: the last owner of
    // the document completes it as CloseDevice does.
    if (document.Connected() && document.SoleOwner()) PostscriptDevice::CloseDevice();
}

IDevice* PostscriptDevice::create() { return new (std::nothrow) PostscriptDevice(); }

IDevice* PostscriptDeviceFactory::create() { return PostscriptDevice::create(); }

extern "C" IDevice* psdevice_create(void) { return PostscriptDeviceFactory::create(); }

unsigned short PostscriptDevice::Connect(void*) {
    // A device still connected finishes its document before starting another,
    // so no stream is leaked.
    if (document.Connected()) CloseDevice();
    if (!profile) return 0;

    // Capability declaration, written whether or not the output opens.
    profile->origin = static_cast<DevOrgT>(1);
    profile->limitLow = -2147483647;
    profile->limitHigh = 2147483647;
    unsigned short* words[] = {
        &profile->capWord01, &profile->capWord02, &profile->capWord03, &profile->capWord04,
        &profile->capWord05, &profile->capWord06, &profile->capWord07, &profile->capWord08,
        &profile->capWord09, &profile->capWord10, &profile->capWord11, &profile->capWord12,
        &profile->capWord13, &profile->capWord14, &profile->capWord15, &profile->capWord16,
        &profile->capWord17, &profile->capWord18};
    for (unsigned short* word : words) *word = 1;
    profile->capWord19 = 0;
    profile->capByte1 = 1;
    profile->capByte2 = 0;
    profile->capByte3 = 0;
    profile->capByte4 = 0;
    profile->capByte5 = 1;

    const char* name = profile->outputName;
    if (!name) return 0;
    const bool pipe = profile->outputKind == kPipeOutput;
    // The first character marks the pipe and is skipped whatever it is.
    if (pipe && name[0] == '\0') return 0;
    clipStack.clear();
    // A document's own: a second StartView draws on the same page, so its
    // ink counts, and the first header's box lines are the ones stated.
    ink.Reset();
    boxLinesReserved = false;
    latinFontDefined = false;
    languageLevel = 2;
    return document.Open(pipe ? name + 1 : name, pipe) ? 1 : 0;
}

namespace {
// The page scale as the setup can state it: "%.3f" of a smaller magnitude
// reads 0.000, a singular scale on which showing text fails, and a scale that
// is not finite would reach the page as "nan" or "inf". Such scales become
// the nearest one that can be stated (a NaN the smallest); the sign is kept.
double StatableScale(double scale) {
    const double smallest = 0.001;
    const double largest = 1e6; // a pixel of some 350 m; coordinates stay finite
    if (!(scale == scale)) return smallest;
    const double magnitude = std::fabs(scale);
    if (magnitude >= smallest && magnitude <= largest) return scale;
    return std::copysign(magnitude < smallest ? smallest : largest, scale);
}
} // namespace

bool PostscriptDevice::OpenPage() {
    if (document.PageOpen()) {
        // A page already open is closed down to its setup's gsave first, so
        // each setup stands alone: the scales do not compound, and the
        // trailer's one grestore matches the last setup.
        while (!clipStack.empty()) SetClipRect(nullptr);
        document.Text("grestore\n");
        if (figure) document.Text(psfigure::kPrivateDictionaryEnd);
    }
    if (!document.Connected()) return false;
    document.BeginPage();
    pointsPerPixel = StatableScale(pointsPerPixel);
    return true;
}

IDeviceWindow* PostscriptDevice::CreateDeviceWindow(VWindow*, void*) {
    if (!profile) return nullptr;
    PostscriptDeviceWindow* window = new (std::nothrow) PostscriptDeviceWindow(this);
    if (!window) return nullptr;
    // The scale of a page already begun is fixed: its setup has stated it,
    // and the trailer's box must agree with what was drawn.
    if (!document.PageOpen()) pointsPerPixel = profile->mmPerPixel * 0.03937007874015748 * 72;
    deviceWindow = window;
    // Sums in 64 bits: a window at the edge of the int range must not overflow.
    auto last = [](int origin, int size) {
        return saturate::ToInt(static_cast<long long>(origin) + size - 1);
    };
    extentMinX = profile->originX;
    extentMinY = profile->originY;
    extentMaxX = last(profile->originX, profile->widthPixels);
    extentMaxY = last(profile->originY, profile->heightPixels);
    window->extentMinX = extentMinX;
    window->extentMaxY = extentMaxY;
    window->extentMinY = extentMinY;
    window->extentMaxX = extentMaxX;
    return window;
}

IDeviceLevel* PostscriptDevice::CreateDeviceLevel(int level) {
    return new (std::nothrow) PostscriptDeviceLevel(this, level);
}

void PostscriptDeviceLevel::StartDeviceLevel(DevEraseT) {
    auto* owner = static_cast<PostscriptDevice*>(device);
    if (owner) owner->document.Text("\n%Plot one level\n");
}

void PostscriptDeviceLevel::EndDeviceLevel() {
    auto* owner = static_cast<PostscriptDevice*>(device);
    if (owner) owner->document.Text("\n%End one level\n");
}

void PostscriptDevice::EndView() {}

psink::StatedBox PostscriptDevice::WindowBox() const {
    // One side of the box, from the extent's first and last pixel, each
    // widened by 0.99 and truncated toward zero. A negative scale or window
    // size would put the low end above the high one; the ends are then taken
    // the other way round, so the box is never inverted.
    const double scale = pointsPerPixel;
    auto side = [scale](int first, int last, int& low, int& high) {
        low = saturate::ToInt(first * scale - 0.99);
        high = saturate::ToInt(last * scale + 0.99);
        if (low > high) {
            low = saturate::ToInt(last * scale - 0.99);
            high = saturate::ToInt(first * scale + 0.99);
        }
    };
    psink::StatedBox b;
    side(extentMinX, extentMaxX, b.llx, b.urx);
    side(extentMinY, extentMaxY, b.lly, b.ury);
    b.hiLlx = b.llx;
    b.hiLly = b.lly;
    b.hiUrx = b.urx;
    b.hiUry = b.ury;
    return b;
}

unsigned short PostscriptDevice::CloseDevice() {
    if (!document.Connected()) return 0;
    // A document the host never started still becomes a complete (empty)
    // page rather than a trailer without a header.
    if (!document.PageOpen()) PostscriptDevice::StartView(0);

    // Clips the host left open are closed first, so that the document's
    // gsave/grestore nesting balances.
    while (!clipStack.empty()) SetClipRect(nullptr);

    const psink::StatedBox box = WindowBox();

    document.Text("\nshowpage\n");
    document.Text("%Restore original scale and line width\n");
    document.Text("grestore\n");
    if (figure) document.Text(psfigure::kPrivateDictionaryEnd);
    document.Text("%%EndPage: 1 1\n");
    document.Text("%%Trailer\n");
    // A figure states its box in the header, filled in here where the
    // output can seek.
    if (!figure)
        document.Format("%%%%BoundingBox: %d %d %d %d\n", box.llx, box.lly, box.urx, box.ury);
    document.Text("%%EOF\n");
    if (figure) StateFigureBox();
    // A failed document (a full disk, a command that stopped reading or
    // failed) is never reported as closed cleanly.
    return document.Close() ? 1 : 0;
}
