/*
 * Provides temporary files, whole-file reads, and a PostscriptDevice that writes into one of those
 * files, using the profile, paper and context the harness owns. Open records the file's size after
 * setup as a mark. Each Take flushes the document, returns only the bytes past the mark and then
 * moves the mark forward.
 */
#include "support/Harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// With LOCPATH set (the comma locales some tests make), the C library keeps its
// copy of the search path from each locale it loads: its own leak, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

TempPath::TempPath(const std::string& suffix) {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/psdevice-XXXXXX" + suffix;
    std::string buffer = pattern;
    // mkstemps replaces the six X before the suffix and keeps the suffix, so a name can end in
    // .ppm for gs.
    int fd = mkstemps(&buffer[0], static_cast<int>(suffix.size()));
    if (fd < 0) throw std::runtime_error("cannot create a temporary file");
    // Only the name is kept; the empty file stays until the destructor removes it.
    close(fd);
    path_ = buffer;
}

TempPath::~TempPath() { std::remove(path_.c_str()); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Harness::Harness() {
    paper.paperType = 5;
    profile.paper = &paper;
    // profile.outputName points into name_, which the harness owns for as long as the device uses
    // the profile.
    OutputTo(path_.str());
    profile.widthPixels = 800;
    profile.heightPixels = 600;
    profile.mmPerPixel = 0.25;
    device = PostscriptDeviceFactory::create();
    ps = static_cast<PostscriptDevice*>(device);
    ps->profile = &profile;
    ps->gc = &gc;
}

Harness::~Harness() {
    if (ps && ps->document.Connected()) device->CloseDevice();
    delete window;
    delete device;
}

void Harness::Open() {
    if (!device->Connect(nullptr)) throw std::runtime_error("Connect failed");
    window = device->CreateDeviceWindow(nullptr, nullptr);
    device->StartView(0);
    // Flushing before the mark is taken puts everything written during setup behind it.
    ps->document.Flush();
    mark_ = ReadFile(path_.str()).size();
}

std::string Harness::Take() {
    ps->document.Flush();
    std::string all = ReadFile(path_.str());
    // If the file is shorter than the mark, an empty piece is returned instead of calling substr
    // past the end.
    std::string piece = all.size() > mark_ ? all.substr(mark_) : std::string();
    mark_ = all.size();
    return piece;
}

unsigned short Harness::Close() { return device->CloseDevice(); }
