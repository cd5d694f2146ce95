// psdraw: draws a scene file into an EPS document, as a host of the device
// would, and optionally renders a PNG preview of it.
//
// Exit status: 0 done; 1 a file could not be read or written (or the pipe
// command failed); 2 a fault in the scene or in the arguments.
#include <psdevice.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "psdraw/ImageFiles.h"
#include "psdraw/OutputFile.h"
#include "psdraw/Preview.h"
#include "psdraw/SceneDocument.h"
#include "psdraw/SceneLexer.h"
#include "psdraw/SceneParser.h"

namespace {
const int kDone = 0;
const int kFileFailed = 1;
const int kBadInput = 2;

// A scene beyond this is not a hand-written drawing; it is refused before it
// is read into memory.
const std::streamoff kMaxSceneBytes = 64 * 1024 * 1024;

// The largest preview Ghostscript is asked to render.
const double kMaxPreviewSide = 30000;
const double kMaxPreviewPixels = 100e6;

const char kUsage[] =
    "Usage:\n"
    "  psdraw SCENE -o OUT.eps [--png PREVIEW.png [--dpi N]]\n"
    "  psdraw SCENE --pipe COMMAND\n"
    "  psdraw --help | --version\n";

const char kHelp[] =
    "psdraw draws a scene file into an Encapsulated PostScript document.\n"
    "\n"
    "%s"
    "\n"
    "SCENE is a scene file, or - for standard input. Image files named in a\n"
    "scene are found relative to the scene's folder.\n"
    "\n"
    "  -o, --output OUT.eps  write the document to OUT.eps\n"
    "  --png PREVIEW.png     also render the document into a PNG through\n"
    "                        Ghostscript (gs)\n"
    "  --dpi N               resolution of the PNG, 1 to 1200 (default 150)\n"
    "  --pipe COMMAND        send the document into COMMAND, run by the shell,\n"
    "                        instead of writing a file\n"
    "  -h, --help            show this help\n"
    "  --version             show the version\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written or the pipe\n"
    "command failed, 2 a fault in the scene or in the arguments.\n";

struct Options {
    std::string scene;
    std::string output;
    std::string png;
    std::string pipe;
    int dpi = 150;
    bool dpiGiven = false;
    bool pipeGiven = false;
};

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "psdraw: %s\n", message.c_str());
    return status;
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "psdraw: %s\n%sTry 'psdraw --help'.\n", message.c_str(), kUsage);
    return kBadInput;
}

// Reads the arguments into *options; returns -1 to go on, or the exit status.
int ReadArguments(int argc, char** argv, Options* options) {
    bool sceneGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        const size_t equals = arg.find('=');
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            inlineValue = true;
        }
        auto takeValue = [&](std::string* into) {
            if (inlineValue) {
                *into = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            *into = argv[++i];
            return true;
        };
        if (arg == "-h" || arg == "--help") {
            std::printf(kHelp, kUsage);
            return kDone;
        }
        if (arg == "--version") {
            std::printf("psdraw %s\n", PSDEVICE_VERSION_STRING);
            return kDone;
        }
        if (arg == "-o" || arg == "--output" || arg == "--png" || arg == "--pipe" ||
            arg == "--dpi") {
            std::string* into = arg == "--png"    ? &options->png
                                : arg == "--pipe" ? &options->pipe
                                : arg == "--dpi"  ? &value
                                                  : &options->output;
            if (!takeValue(into)) return UsageError(arg + " needs a value");
            if (into->empty()) return UsageError(arg + " needs a value");
            if (arg == "--pipe") options->pipeGiven = true;
            if (arg == "--dpi") {
                long long dpi = 0;
                if (ReadWhole(value, &dpi) != NumberStatus::Ok || dpi < 1 || dpi > 1200)
                    return UsageError("--dpi must be a whole number from 1 to 1200, got '" + value +
                                      "'");
                options->dpi = static_cast<int>(dpi);
                options->dpiGiven = true;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option '" + arg + "'");
        } else if (sceneGiven) {
            return UsageError("only one scene can be drawn at a time");
        } else {
            options->scene = arg;
            sceneGiven = true;
        }
    }
    if (!sceneGiven) return UsageError("no scene given");
    if (options->output.empty() == !options->pipeGiven)
        return UsageError("give either -o OUT.eps or --pipe COMMAND");
    if (!options->png.empty() && options->output.empty())
        return UsageError("--png needs the document in a file (-o)");
    if (options->dpiGiven && options->png.empty()) return UsageError("--dpi goes with --png");
    if (!options->png.empty() && options->png == options->output)
        return UsageError("the preview and the document need different names");
    return -1;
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

// Reads the scene's text; returns -1 to go on, or the exit status.
int ReadSceneText(const std::string& path, std::string* text) {
    std::istream* in = &std::cin;
    std::ifstream file;
    if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file) return Fail(kFileFailed, "cannot read " + path + ": " + std::strerror(errno));
        in = &file;
    }
    std::ostringstream collected;
    char chunk[65536];
    std::streamoff total = 0;
    while (in->read(chunk, sizeof chunk) || in->gcount() > 0) {
        total += in->gcount();
        if (total > kMaxSceneBytes)
            return Fail(kBadInput, path + ": the scene is larger than 64 MiB");
        collected.write(chunk, in->gcount());
    }
    if (in->bad()) return Fail(kFileFailed, "cannot read " + path);
    *text = collected.str();
    return -1;
}

// The folder image names are relative to: the scene's, or the current one.
std::string SceneFolder(const std::string& path) {
    if (path == "-") return std::string();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? "/" : path.substr(0, slash);
}

int Run(const Options& options) {
    std::string text;
    const int read = ReadSceneText(options.scene, &text);
    if (read >= 0) return read;

    Scene scene;
    std::string error;
    const std::string name = options.scene == "-" ? "<stdin>" : options.scene;
    if (!ParseScene(text, name, &scene, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kBadInput;
    }

    // Known before anything is written, so a preview that cannot be made
    // leaves no document without it.
    std::string gs;
    if (!options.png.empty()) {
        if (!PreviewSizeAllowed(scene.profile, options.dpi, &error))
            return Fail(kBadInput, error);
        gs = FindProgram("gs");
        if (gs.empty())
            return Fail(kFileFailed, "--png needs Ghostscript (gs), which is not installed "
                                     "(Debian: apt-get install ghostscript)");
    }

    const ImageStatus images = LoadSceneImages(&scene, SceneFolder(options.scene), &error);
    if (images != ImageStatus::Ok) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return images == ImageStatus::TooLarge ? kBadInput : kFileFailed;
    }

    if (options.pipeGiven) {
        DocumentOutput output{options.pipe, true};
        if (!DrawScene(scene, output, &error)) return Fail(kFileFailed, error);
        return kDone;
    }

    OutputFile document;
    if (!document.Create(options.output, &error)) return Fail(kFileFailed, error);
    if (!DrawScene(scene, DocumentOutput{document.TemporaryName(), false}, &error))
        return Fail(kFileFailed, "writing " + options.output + " failed");
    if (!document.Commit(&error)) return Fail(kFileFailed, error);

    if (!options.png.empty()) {
        OutputFile preview;
        if (!preview.Create(options.png, &error)) return Fail(kFileFailed, error);
        if (!RenderPreview(gs, options.output, preview.TemporaryName(), options.dpi, &error))
            return Fail(kFileFailed, error);
        if (!preview.Commit(&error)) return Fail(kFileFailed, error);
    }
    return kDone;
}
} // namespace

int main(int argc, char** argv) {
    // A pipe command that stops reading must fail the write, not end psdraw
    // before it can report it.
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    const int status = ReadArguments(argc, argv, &options);
    if (status >= 0) return status;
    return Run(options);
}
