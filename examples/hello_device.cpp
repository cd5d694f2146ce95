// The smallest host: draws a red triangle outline into the EPS file named on
// the command line (hello.eps by default).
#include <psdevice.h>

#include <cstdio>

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "hello.eps";
    DevicePaper paper;
    paper.paperType = 5; // A4
    DeviceProfile profile;
    profile.paper = &paper;
    profile.outputKind = 0;
    profile.outputName = const_cast<char*>(out);
    profile.widthPixels = 800;
    profile.heightPixels = 600;
    profile.mmPerPixel = 0.25;
    DeviceContext gc;

    // The factory result is used through both types: IDevice for the drawing calls, and the Device
    // base for the public fields the host fills in.
    IDevice* dev = PostscriptDeviceFactory::create();
    Device* base = static_cast<Device*>(dev);
    // Profile and context are locals of main, and Device's destructor never deletes them, so each
    // return path below deletes the device first.
    base->profile = &profile;
    base->gc = &gc;
    if (!dev->Connect(nullptr)) {
        std::fprintf(stderr, "cannot write %s\n", out);
        delete dev;
        return 1;
    }
    IDeviceWindow* win = dev->CreateDeviceWindow(nullptr, nullptr);
    dev->StartView(0);

    ColorValue red(255, 0, 0);
    gc.GetLineContext()->SetColor(&red);
    gc.GetLineContext()->SetWidth(2);
    dev->SetDeviceContext(&gc);
    gc.ClearChanges();
    // Four points for three corners: the last repeats the first so the polyline closes the
    // outline.
    IntPtT pts[] = {{10, 10}, {100, 10}, {100, 100}, {10, 10}};
    dev->Polyline(pts, 4);

    // The result is kept so the window and device are both deleted before a failure is reported.
    // The window goes first because it may hold a pointer back to the device; win may be null,
    // which delete accepts.
    const unsigned short ok = dev->CloseDevice();
    delete win;
    delete dev;
    if (!ok) {
        std::fprintf(stderr, "writing %s failed\n", out);
        return 1;
    }
    std::printf("wrote %s\n", out);
    return 0;
}
