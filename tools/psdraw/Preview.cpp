#include "psdraw/Preview.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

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

bool RenderPreview(const std::string& gs, const std::string& eps, const std::string& png,
                   int dpi, std::string* error) {
    std::vector<std::string> args = {gs, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop",
                                     "-sDEVICE=png16m", "-r" + std::to_string(dpi),
                                     "-sOutputFile=" + AsOutputName(png), AsInputName(eps)};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(&arg[0]);
    argv.push_back(nullptr);

    // Ghostscript writes its error reports to standard output, which stays
    // psdraw's own: they go to standard error instead.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, gs.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        *error = "cannot run Ghostscript (" + gs + "): " + std::strerror(spawned);
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            *error = "lost track of Ghostscript: " + std::string(std::strerror(errno));
            return false;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "Ghostscript could not render " + eps;
        return false;
    }
    return true;
}
