// A device connected to a temporary file, with the calls a host makes, and
// the text the device wrote read back in pieces.
#ifndef PSDEVICE_TESTS_HARNESS_H
#define PSDEVICE_TESTS_HARNESS_H

#include <psdevice.h>

#include <string>

// A temporary file path, removed with the object.
class TempPath {
public:
    explicit TempPath(const std::string& suffix = ".eps");
    ~TempPath();
    TempPath(const TempPath&) = delete;
    TempPath& operator=(const TempPath&) = delete;
    const std::string& str() const { return path_; }
    const char* c_str() const { return path_.c_str(); }

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);

class Harness {
public:
    // A4 paper, 800 x 600 pixels at 0.25 mm a pixel, origin (0, 0).
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Connect, CreateDeviceWindow and StartView; then forget what was written
    // so far, so Take() returns only the page body that follows.
    void Open();
    // Everything written since the last Take() (or Open()).
    std::string Take();
    // CloseDevice; returns its result. Document() then holds the whole file.
    unsigned short Close();
    std::string Document() const { return ReadFile(path_.str()); }

    // Sets the attributes through the drawing context, as a host would, and
    // clears the flags afterwards.
    // Where the document goes: a file name, or with kind 2 a marker character
    // and a command to pipe into. The harness keeps its own copy of the name.
    void OutputTo(const std::string& name, int kind = 0) {
        name_ = name;
        profile.outputName = &name_[0];
        profile.outputKind = kind;
    }

    void Apply() {
        device->SetDeviceContext(&gc);
        gc.ClearChanges();
    }

    DevicePaper paper;
    DeviceProfile profile;
    DeviceContext gc;
    IDevice* device = nullptr;
    PostscriptDevice* ps = nullptr;
    IDeviceWindow* window = nullptr;

private:
    TempPath path_;
    std::string name_;
    size_t mark_ = 0;
};

#endif
