#include "psdraw/SceneDocument.h"

#include <psdevice.h>

#include <memory>

#include "psdraw/ScenePlayer.h"

bool DrawScene(const Scene& scene, const DocumentOutput& output, std::string* error) {
    const SceneProfile& p = scene.profile;
    DevicePaper paper;
    paper.paperType = p.paperType;
    paper.paperWidth = p.paperWidth;
    paper.paperHeight = p.paperHeight;
    paper.mmPerUnit = p.mmPerUnit;

    // The pipe's marker character comes first; the device skips it.
    std::string outputName = output.pipe ? "|" + output.name : output.name;
    DeviceProfile profile;
    profile.paper = &paper;
    profile.outputKind = output.pipe ? 2 : 0;
    profile.outputName = &outputName[0];
    profile.widthPixels = p.widthPixels;
    profile.heightPixels = p.heightPixels;
    profile.originX = p.originX;
    profile.originY = p.originY;
    profile.mmPerPixel = p.mmPerPixel;
    profile.mmPerPixelReported = p.mmPerPixel;

    const std::unique_ptr<IDevice> device(PostscriptDeviceFactory::create());
    if (!device) {
        *error = "cannot create the device";
        return false;
    }
    ScenePlayer player;
    Device* host = static_cast<Device*>(device.get());
    host->profile = &profile;
    host->gc = player.Context();
    if (!device->Connect(nullptr)) {
        *error = output.pipe ? "cannot start the command '" + output.name + "'"
                             : "cannot write " + output.name;
        return false;
    }
    const std::unique_ptr<IDeviceWindow> window(device->CreateDeviceWindow(nullptr, nullptr));
    device->StartView(0);
    for (const SceneCommand& command : scene.commands) player.Play(device.get(), command);
    player.Finish();
    device->EndView();
    if (!device->CloseDevice()) {
        *error = output.pipe ? "the command '" + output.name + "' failed"
                             : "writing " + output.name + " failed";
        return false;
    }
    return true;
}
