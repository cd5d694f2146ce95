#include "psdraw/Preview.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "psdraw/SignalCleanup.h"

extern char** environ;

namespace {
// Ghostscript reads a name starting with '-' or '@' as an option, and '%' in
// an output name as a page number.
std::string AsInputName(const std::string& name) {
    return name.empty() || name[0] == '/' ? name : "./" + name;
}

std::string AsOutputName(const std::string& name) {
    std::string escaped;
    for (char c : AsInputName(name)) {
        escaped += c;
        if (c == '%') escaped += '%';
    }
    return escaped;
}
} // namespace

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return std::string();
    std::string folders = path;
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end == start ? "." : folders.substr(start, end - start);
        const std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::string();
}

namespace {
// The last "%%BoundingBox:" line with four numbers in text.
bool FindBox(const char* text, int box[4]) {
    bool found = false;
    for (const char* p = std::strstr(text, "%%BoundingBox: "); p;
         p = std::strstr(p + 1, "%%BoundingBox: "))
        found = std::sscanf(p, "%%%%BoundingBox: %d %d %d %d", &box[0], &box[1], &box[2],
                            &box[3]) == 4 ||
                found;
    return found;
}
} // namespace

bool ReadBoundingBox(const std::string& eps, int box[4]) {
    FILE* file = std::fopen(eps.c_str(), "rb");
    if (!file) return false;
    // A figure states its box in the header; a page at the very end.
    char text[4096];
    size_t got = std::fread(text, 1, sizeof text - 1, file);
    text[got] = '\0';
    const char* endComments = std::strstr(text, "%%EndComments");
    if (endComments) text[endComments - text] = '\0';
    if (FindBox(text, box)) {
        std::fclose(file);
        return true;
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file,
               size > static_cast<long>(sizeof text) ? size - static_cast<long>(sizeof text) : 0,
               SEEK_SET);
    got = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[got] = '\0';
    return FindBox(text, box);
}

bool RenderPreview(const std::string& gs, const std::string& eps, const std::string& shown,
                   const std::string& png, int dpi, std::string* error) {
    // A page asks for its whole sheet; the preview is cut to the bounding
    // box instead, as a figure's is: a page of the box's size, the box's lower left
    // corner moved to the page's (the device's y runs downwards).
    int box[4];
    if (!ReadBoundingBox(eps, box)) {
        *error = shown + " states no bounding box";
        return false;
    }
    const long long width = std::max(1LL, static_cast<long long>(box[2]) - box[0]);
    const long long height = std::max(1LL, static_cast<long long>(box[3]) - box[1]);
    std::vector<std::string> args = {gs,
                                     "-q",
                                     "-dSAFER",
                                     "-dBATCH",
                                     "-dNOPAUSE",
                                     "-dFIXEDMEDIA",
                                     "-dDEVICEWIDTHPOINTS=" + std::to_string(width),
                                     "-dDEVICEHEIGHTPOINTS=" + std::to_string(height),
                                     "-sDEVICE=png16m",
                                     "-r" + std::to_string(dpi),
                                     "-sOutputFile=" + AsOutputName(png),
                                     "-c",
                                     "<</PageOffset [" +
                                         std::to_string(-static_cast<long long>(box[0])) + " " +
                                         std::to_string(box[1]) + "]>> setpagedevice",
                                     "-f",
                                     AsInputName(eps)};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(&arg[0]);
    argv.push_back(nullptr);

    // Ghostscript writes its error reports to standard output, which stays
    // psdraw's own: they go to standard error instead.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    // Ghostscript starts with the default actions of the signals psdraw
    // handles, and is known to the handler before a signal can arrive.
    sigset_t handled, previous;
    signalcleanup::HandledSignals(&handled);
    sigprocmask(SIG_BLOCK, &handled, &previous);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigdefault(&attributes, &handled);
    posix_spawnattr_setsigmask(&attributes, &previous);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, gs.c_str(), &actions, &attributes, argv.data(), environ);
    if (spawned == 0) signalcleanup::SetChild(pid);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        *error = "cannot run Ghostscript (" + gs + "): " + std::strerror(spawned);
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            signalcleanup::SetChild(0);
            *error = "lost track of Ghostscript: " + std::string(std::strerror(errno));
            return false;
        }
    }
    signalcleanup::SetChild(0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "Ghostscript could not render " + shown;
        return false;
    }
    return true;
}
