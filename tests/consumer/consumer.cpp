// A host built against the installed package: it writes a document to the
// file named first and through a pipe into the file named second.
#include <psdevice.h>

#include <cstdio>
#include <string>

static int Draw(int kind, const std::string& name) {
    DevicePaper paper;
    paper.paperType = 5;
    DeviceProfile profile;
    profile.paper = &paper;
    profile.outputKind = kind;
    profile.outputName = const_cast<char*>(name.c_str());
    profile.widthPixels = 800;
    profile.heightPixels = 600;
    profile.mmPerPixel = 0.25;
    DeviceContext gc;

    IDevice* dev = PostscriptDeviceFactory::create();
    Device* base = static_cast<Device*>(dev);
    base->profile = &profile;
    base->gc = &gc;
    if (!dev->Connect(nullptr)) return 1;
    IDeviceWindow* win = dev->CreateDeviceWindow(nullptr, nullptr);
    dev->StartView(0);
    ColorValue red(255, 0, 0);
    gc.GetLineContext()->SetColor(&red);
    gc.GetLineContext()->SetWidth(2);
    dev->SetDeviceContext(&gc);
    gc.ClearChanges();
    IntPtT pts[] = {{10, 10}, {100, 10}, {100, 100}};
    dev->Polyline(pts, 3);
    const unsigned short closed = dev->CloseDevice();
    delete win;
    delete dev;
    return closed == 1 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    if (Draw(0, argv[1]) != 0) return 1;
    return Draw(2, std::string("|cat > ") + argv[2]);
}
