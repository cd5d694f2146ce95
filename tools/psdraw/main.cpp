// psdraw: draws a scene file into an EPS document, as a host of the device
// would, and optionally renders a PNG preview of it. The scene is played as
// it is read; whatever fails, no output is left half written.
//
// Exit status: 0 done; 1 a file could not be read or written (or the pipe
// command failed); 2 a fault in the scene or in the arguments.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "psdraw/ImageCache.h"
#include "psdraw/Options.h"
#include "psdraw/OutputFile.h"
#include "psdraw/Preview.h"
#include "psdraw/SceneDocument.h"
#include "psdraw/SceneInput.h"
#include "psdraw/SceneParser.h"
#include "psdraw/SignalCleanup.h"

namespace {
// The largest preview Ghostscript is asked to render.
const double kMaxPreviewSide = 30000;
const double kMaxPreviewPixels = 100e6;

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "psdraw: %s\n", message.c_str());
    return status;
}

// Reports the result of drawing; -1 when it is done.
int Report(DrawResult result, const std::string& error) {
    switch (result) {
    case DrawResult::Done: return -1;
    case DrawResult::BadScene: std::fprintf(stderr, "%s\n", error.c_str()); return kBadInput;
    case DrawResult::BadOptions: return Fail(kBadInput, error);
    case DrawResult::ImageFailed: std::fprintf(stderr, "%s\n", error.c_str()); return kFileFailed;
    case DrawResult::FileFailed: return Fail(kFileFailed, error);
    }
    return kFileFailed;
}

// Whether Ghostscript can be asked for the preview: its size in pixels is
// that of the window at the resolution asked for.
bool PreviewSizeAllowed(const SceneProfile& p, int dpi, std::string* error) {
    const double pixelsPerPixel = p.mmPerPixel / 25.4 * dpi;
    const double width = std::ceil(p.widthPixels * pixelsPerPixel);
    const double height = std::ceil(p.heightPixels * pixelsPerPixel);
    if (width <= kMaxPreviewSide && height <= kMaxPreviewSide &&
        width * height <= kMaxPreviewPixels)
        return true;
    *error = "--png: the preview would be " + std::to_string(static_cast<long long>(width)) +
             " x " + std::to_string(static_cast<long long>(height)) +
             " pixels; a lower --dpi makes it smaller";
    return false;
}

// The folder image names are relative to: the scene's, or the current one.
std::string SceneFolder(const std::string& path) {
    if (path == "-") return std::string();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsClosed(int fd) { return fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

int Run(const Options& options, bool stdinClosed, bool stdoutClosed) {
    if ((options.scene == "-" && stdinClosed))
        return Fail(kFileFailed, "cannot read standard input: " + std::string(std::strerror(EBADF)));
    if ((options.output == "-" || options.png == "-") && stdoutClosed)
        return Fail(kFileFailed,
                    "cannot write standard output: " + std::string(std::strerror(EBADF)));

    std::string error;
    const std::unique_ptr<FileInput> input = FileInput::Open(options.scene, &error);
    if (!input) return Fail(kFileFailed, error);
    const std::string name = options.scene == "-" ? "<stdin>" : options.scene;
    ImageCache images(SceneFolder(options.scene));

    if (options.pipeGiven) {
        // What goes into a pipe cannot be taken back: the whole scene is
        // checked first, then read again and drawn.
        if (!input->KeepForRewind(&error)) return Fail(kFileFailed, error);
        SceneParser check(input.get(), name);
        const int checked = Report(CheckScene(&check, &images, &error), error);
        if (checked >= 0) return checked;
        if (!input->Rewind(&error)) return Fail(kFileFailed, error);
        SceneParser parser(input.get(), name);
        DocumentOutput pipe{options.pipe, true};
        pipe.page = options.page;
        const int drawn = Report(
            DrawSceneAsRead(&parser, &images, pipe, nullptr, &error),
            error);
        return drawn >= 0 ? drawn : kDone;
    }

    // Known before anything is written, so a preview that cannot be made
    // leaves no document without it.
    std::string gs;
    if (!options.png.empty()) {
        gs = FindProgram("gs");
        if (gs.empty())
            return Fail(kFileFailed, "--png needs Ghostscript (gs), which is not installed "
                                     "(Debian: apt-get install ghostscript)");
    }
    OutputFile document;
    if (!document.Create(options.output, &error)) return Fail(kFileFailed, error);
    SceneParser parser(input.get(), name);
    const ProfileCheck previewFits = [&](const SceneProfile& profile, std::string* why) {
        return options.png.empty() || PreviewSizeAllowed(profile, options.dpi, why);
    };
    DocumentOutput output{document.TemporaryName(), false};
    output.shown = options.output == "-" ? "standard output" : options.output;
    output.page = options.page;
    const int drawn =
        Report(DrawSceneAsRead(&parser, &images, output, previewFits, &error), error);
    if (drawn >= 0) return drawn;

    // The document and its preview are put in place together, once both
    // are complete.
    OutputFile preview;
    if (!options.png.empty()) {
        if (!preview.Create(options.png, &error)) return Fail(kFileFailed, error);
        if (!RenderPreview(gs, document.TemporaryName(), output.shown, preview.TemporaryName(),
                           options.dpi, &error))
            return Fail(kFileFailed, error);
    }
    if (!document.Commit(&error)) return Fail(kFileFailed, error);
    if (!options.png.empty() && !preview.Commit(&error)) return Fail(kFileFailed, error);
    return kDone;
}
} // namespace

int main(int argc, char** argv) {
    // A standard stream that is closed is noted, then held by /dev/null, so
    // that no file psdraw opens takes its number.
    const bool stdinClosed = IsClosed(STDIN_FILENO);
    const bool stdoutClosed = IsClosed(STDOUT_FILENO);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (IsClosed(fd)) open("/dev/null", O_RDWR);
    signalcleanup::Install();
    Options options;
    const int status = ReadArguments(argc, argv, &options);
    if (status >= 0) return status;
    return Run(options, stdinClosed, stdoutClosed);
}
