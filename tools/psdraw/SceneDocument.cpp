/*
 * Turns one scene into one document. A private Drawing copies the scene's profile and the output
 * into the device's paper and profile, creates and connects the device, and then plays commands
 * through a ScenePlayer until Close ends the view and closes it. DrawScene plays a Scene held in
 * memory. DrawSceneAsRead pulls commands from a SceneParser one at a time, reads each image
 * through the ImageCache just before it is played, and drops the image right after. CheckScene
 * walks the same parser and image path with no device at all. Open must succeed before Play or
 * Close is called.
 */
#include "psdraw/SceneDocument.h"

#include <psdevice.h>

#include <memory>

#include "psdraw/ImageCache.h"
#include "psdraw/SceneParser.h"
#include "psdraw/ScenePlayer.h"

namespace {
// Messages use the shown name when it is set, and otherwise the file name or the command.
const std::string& Shown(const DocumentOutput& output) {
    return output.shown.empty() ? output.name : output.shown;
}

// A device connected to the output with the scene's profile, and the player
// that drives it.
class Drawing {
public:
    // The paper, the profile and the output name are members because the profile holds pointers to
    // them, so they must stay in place for as long as the device is held. output_ is kept for the
    // messages that Close writes.
    bool Open(const SceneProfile& p, const DocumentOutput& output, std::string* error) {
        output_ = output;
        paper_.paperType = p.paperType;
        paper_.paperWidth = p.paperWidth;
        paper_.paperHeight = p.paperHeight;
        paper_.mmPerUnit = p.mmPerUnit;
        // The pipe's marker character comes first; the device skips it.
        outputName_ = output.pipe ? "|" + output.name : output.name;
        profile_.paper = &paper_;
        profile_.documentKind =
            p.page || output.page ? DeviceDocumentPage : DeviceDocumentFigure;
        profile_.outputKind = output.pipe ? 2 : 0;
        // This points into outputName_, so the string must not change while the device is held.
        profile_.outputName = &outputName_[0];
        profile_.widthPixels = p.widthPixels;
        profile_.heightPixels = p.heightPixels;
        profile_.originX = p.originX;
        profile_.originY = p.originY;
        profile_.mmPerPixel = p.mmPerPixel;
        profile_.mmPerPixelReported = p.mmPerPixel;

        device_.reset(PostscriptDeviceFactory::create());
        if (!device_) {
            *error = "cannot create the device";
            return false;
        }
        // The profile and the player's drawing context are attached to the Device before Connect
        // is called.
        Device* host = static_cast<Device*>(device_.get());
        host->profile = &profile_;
        host->gc = player_.Context();
        if (!device_->Connect(nullptr)) {
            *error = output.pipe ? "cannot start the command '" + output.name + "'"
                                 : "cannot write " + Shown(output);
            // Once the connect fails, the device is gone and Close must not be called.
            device_.reset();
            return false;
        }
        window_.reset(device_->CreateDeviceWindow(nullptr, nullptr));
        device_->StartView(0);
        return true;
    }

    void Play(const SceneCommand& command) { player_.Play(device_.get(), command); }

    // The player is finished before the view is ended. A nonzero result from CloseDevice counts as
    // closed. The window and the device are released whether or not the close worked.
    bool Close(std::string* error) {
        player_.Finish();
        device_->EndView();
        const bool closed = device_->CloseDevice() != 0;
        window_.reset();
        device_.reset();
        if (!closed)
            *error = output_.pipe ? "the command '" + output_.name + "' failed"
                                  : "writing " + Shown(output_) + " failed";
        return closed;
    }

private:
    DocumentOutput output_;
    DevicePaper paper_;
    DeviceProfile profile_;
    std::string outputName_;
    ScenePlayer player_;
    std::unique_ptr<IDevice> device_;
    std::unique_ptr<IDeviceWindow> window_;
};

// An image beyond the limits counts as a fault in the scene. Every other image failure counts as a
// failed read.
DrawResult FromImage(ImageStatus status) {
    return status == ImageStatus::TooLarge ? DrawResult::BadScene : DrawResult::ImageFailed;
}

// Only a fault in the scene stays BadScene; a failed read becomes FileFailed. Callers pass only
// those two steps.
DrawResult FromParse(ParseStep step) {
    return step == ParseStep::BadScene ? DrawResult::BadScene : DrawResult::FileFailed;
}
} // namespace

// The commands are played as they stand, so only the open or the close can fail.
bool DrawScene(const Scene& scene, const DocumentOutput& output, std::string* error) {
    Drawing drawing;
    if (!drawing.Open(scene.profile, output, error)) return false;
    for (const SceneCommand& command : scene.commands) drawing.Play(command);
    return drawing.Close(error);
}

DrawResult DrawSceneAsRead(SceneParser* parser, ImageCache* images, const DocumentOutput& output,
                           const ProfileCheck& check, std::string* error) {
    SceneCommand command;
    // The parser takes in every document command before it returns the first attribute or drawing
    // command (or End). The profile is therefore complete before the check runs and the device is
    // opened.
    ParseStep step = parser->Next(&command, error);
    if (step == ParseStep::BadScene || step == ParseStep::ReadFailed) return FromParse(step);
    if (check && !check(parser->Profile(), error)) return DrawResult::BadOptions;
    Drawing drawing;
    if (!drawing.Open(parser->Profile(), output, error)) return DrawResult::FileFailed;
    DrawResult result = DrawResult::Done;
    // Faults met inside the loop collect here rather than in *error, so that the close, which
    // reports into its own string, cannot overwrite them.
    std::string fault;
    for (; step == ParseStep::Command; step = parser->Next(&command, &fault)) {
        if (command.op == SceneOp::Image) {
            const ImageStatus status = images->Load(parser->Name(), &command, &fault);
            if (status != ImageStatus::Ok) {
                result = FromImage(status);
                break;
            }
        }
        drawing.Play(command);
        // The image is released as soon as it is played, so at most one image is held at a time.
        command.image.reset();
    }
    // The loop stops either on End, which is normal, or on a failed step. When an image already
    // broke the loop, step is still Command and result is already set.
    if (result == DrawResult::Done && step != ParseStep::End) result = FromParse(step);
    // The device is closed whatever happened, so that its file or command is
    // let go; a fault outranks a failed close.
    std::string closeError;
    const bool closed = drawing.Close(&closeError);
    if (result != DrawResult::Done) {
        *error = fault;
        return result;
    }
    if (!closed) {
        *error = closeError;
        return DrawResult::FileFailed;
    }
    return DrawResult::Done;
}

// Each image is loaded so that its faults are found, and then released at once. Faults go straight
// into *error, since there is no close to compete with them.
DrawResult CheckScene(SceneParser* parser, ImageCache* images, std::string* error) {
    SceneCommand command;
    for (;;) {
        const ParseStep step = parser->Next(&command, error);
        if (step == ParseStep::End) return DrawResult::Done;
        if (step != ParseStep::Command) return FromParse(step);
        if (command.op != SceneOp::Image) continue;
        const ImageStatus status = images->Load(parser->Name(), &command, error);
        if (status != ImageStatus::Ok) return FromImage(status);
        command.image.reset();
    }
}
