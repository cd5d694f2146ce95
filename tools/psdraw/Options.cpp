/*
 * Turns psdraw's arguments into an Options record. ReadArguments walks argv once: it answers
 * --help and --version at once, hands each value option to its kValueOptions entry and takes the
 * single remaining word as the scene. Disagreement then checks the combination. Every refusal goes
 * through UsageError, so a wrong command line exits with kBadInput after the short usage.
 */
#include "psdraw/Options.h"

#include <psdevice.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "psdraw/SceneLexer.h"

namespace {
const char kUsage[] =
    "Usage:\n"
    "  psdraw SCENE -o OUT.eps [--page] [--png PREVIEW.png [--dpi N]]\n"
    "  psdraw SCENE [--page] --pipe COMMAND\n"
    "  psdraw --help | --version\n";

// The %s is filled with kUsage when printed, so help and usage errors show the same usage lines.
const char kHelp[] =
    "psdraw draws a scene file into an Encapsulated PostScript document.\n"
    "\n"
    "%s"
    "\n"
    "SCENE is a scene file, or - for standard input. Image files named in a\n"
    "scene are found relative to the scene's folder.\n"
    "\n"
    "  -o, --output OUT.eps  write the document to OUT.eps (- for standard\n"
    "                        output)\n"
    "  --png PREVIEW.png     also render the document into a PNG through\n"
    "                        Ghostscript (gs)\n"
    "  --dpi N               resolution of the PNG, 1 to 1200 (default 150)\n"
    "  --pipe COMMAND        send the document into COMMAND, run by the shell,\n"
    "                        instead of writing a file\n"
    "  --page                write a page on a sheet (the scene's paper) to\n"
    "                        print, rather than a figure to embed\n"
    "  -h, --help            show this help\n"
    "  --version             show the version\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written or the pipe\n"
    "command failed, 2 a fault in the scene or in the arguments.\n";

int UsageError(const std::string& message) {
    std::fprintf(stderr, "psdraw: %s\n%sTry 'psdraw --help'.\n", message.c_str(), kUsage);
    return kBadInput;
}

// What was printed on standard output must have got there.
int Printed() {
    // A write error on standard output may only show when the buffer is flushed; it then turns
    // --help or --version into exit status 1.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kDone;
    std::fprintf(stderr, "psdraw: cannot write standard output: %s\n", std::strerror(errno));
    return kFileFailed;
}

bool ReadDpi(const std::string& value, Options* options, std::string* error) {
    long long dpi = 0;
    // ReadWhole's status refuses text that is not a whole number; the range check then refuses 0,
    // negatives and anything above 1200.
    if (ReadWhole(value, &dpi) != NumberStatus::Ok || dpi < 1 || dpi > 1200) {
        *error = "--dpi must be a whole number from 1 to 1200, got '" + value + "'";
        return false;
    }
    options->dpi = static_cast<int>(dpi);
    options->dpiGiven = true;
    return true;
}

// The options that take a value, and what each does with it.
struct ValueOption {
    const char* name;
    const char* alias; // a short form, or null
    bool (*take)(const std::string& value, Options* options, std::string* error);
};

// Each take is a function or a captureless lambda, both convertible to the plain pointer. The
// comma expressions store the value and yield true. The alias maps -o onto the same entry as
// --output.
const ValueOption kValueOptions[] = {
    {"--output", "-o",
     [](const std::string& v, Options* o, std::string*) { return o->output = v, true; }},
    {"--png", nullptr,
     [](const std::string& v, Options* o, std::string*) { return o->png = v, true; }},
    {"--pipe", nullptr,
     [](const std::string& v, Options* o, std::string*) {
         o->pipe = v;
         o->pipeGiven = true;
         return true;
     }},
    {"--dpi", nullptr, ReadDpi},
};

// The combinations that make no sense; empty when the options agree.
std::string Disagreement(const Options& o) {
    // True both when neither -o nor --pipe is given (true == true) and when both are (false ==
    // false), so exactly one is required.
    if (o.output.empty() == !o.pipeGiven) return "give either -o OUT.eps or --pipe COMMAND";
    if (!o.png.empty() && o.output.empty()) return "--png needs the document in a file (-o)";
    if (o.dpiGiven && o.png.empty()) return "--dpi goes with --png";
    if (!o.png.empty() && o.png == o.output)
        return "the preview and the document need different names";
    return std::string();
}
} // namespace

int ReadArguments(int argc, char** argv, Options* options) {
    bool sceneGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        // Only an argument starting with -- is split, at its first '='. --dpi=300 gives arg --dpi
        // and value 300, while -o=x stays whole and is refused as an unknown option.
        const size_t equals = arg.find('=');
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            inlineValue = true;
        }
        // --help and --version are answered even with an =value, and no later argument is
        // examined.
        if (arg == "-h" || arg == "--help") {
            std::printf(kHelp, kUsage);
            return Printed();
        }
        // --page takes no value, so --page=x falls through and is reported as the unknown option
        // '--page'.
        if (arg == "--page" && !inlineValue) {
            options->page = true;
            continue;
        }
        if (arg == "--version") {
            std::printf("psdraw %s\n", PSDEVICE_VERSION_STRING);
            return Printed();
        }
        const ValueOption* option = nullptr;
        for (const ValueOption& candidate : kValueOptions)
            if (arg == candidate.name || (candidate.alias && arg == candidate.alias))
                option = &candidate;
        if (option) {
            if (!inlineValue) {
                if (i + 1 >= argc) return UsageError(arg + " needs a value");
                // The next argument is the value whatever it looks like, so -o - names standard
                // output.
                value = argv[++i];
            }
            // An empty value, as in --png= or an empty argument, counts as missing.
            if (value.empty()) return UsageError(arg + " needs a value");
            std::string error;
            if (!option->take(value, options, &error)) return UsageError(error);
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
    const std::string disagreement = Disagreement(*options);
    if (!disagreement.empty()) return UsageError(disagreement);
    // -1 tells the caller to go on with *options filled in.
    return -1;
}
