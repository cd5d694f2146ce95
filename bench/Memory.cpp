/*
 * Measures how much a peer's drawing raises resident memory by running this same executable again
 * as a child probe. MeasureRssGrowth forks, sends the child's standard output into a pipe and
 * execs itself with "--rss-probe", the scene name, the peer name and the byte count. IsRssProbe
 * recognises that flag in argv[1], and RssProbeMain is the child's work: draw a warm-up copy,
 * reset the kernel's peak counter, draw the real scene and print peak minus prior resident size in
 * bytes. The parent reads that one number back and parses it. Linux /proc files supply both the
 * counters and the executable's own path.
 */
#include "Memory.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Run.h"

namespace bench {
namespace {

const char kProbeFlag[] = "--rss-probe";
// The tiny copy drawn first, relative to the scene.
const double kWarmUpScale = 0.001;

// A field of /proc/self/status in KiB; -1 when absent.
long long StatusKiB(const char* field) {
    // Lines are read one at a time, and a field matches only when a colon follows its name at
    // once. strtoll skips the spaces and stops at " kB", so "VmHWM:   123456 kB" gives 123456.
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long long value = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            value = std::strtoll(line + n + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return value;
}

// Sets the peak resident set (VmHWM) back to the current one.
bool ResetPeak() {
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

std::string SelfPath() {
    std::vector<char> buffer(4096);
    // readlink does not end the text with a NUL, so the string is built from the returned length;
    // a failure or an empty result gives an empty path, which the caller treats as failure.
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return n > 0 ? std::string(buffer.data(), static_cast<size_t>(n)) : std::string();
}

} // namespace

bool IsRssProbe(int argc, char** argv) {
    return argc > 1 && std::strcmp(argv[1], kProbeFlag) == 0;
}

int RssProbeMain(int argc, char** argv) {
    // Exactly program, flag, scene, peer and byte count; anything else exits with 2.
    if (argc != 5) return 2;
    const SceneRecipe* recipe = FindScene(argv[2]);
    if (!recipe) return 2;
    const std::string peerName = argv[3];
    const long long deviceBytes = std::strtoll(argv[4], nullptr, 10);
    const double scale = ScaleFromEnvironment();

    const Scene scene = MakeScene(*recipe, scale);
    // The warm-up scene is a thousandth of the measured one, and its filler is capped at 64 KiB,
    // so it loads code and caches without leaving a large heap behind.
    const Scene tiny = MakeScene(*recipe, scale * kWarmUpScale);
    std::unique_ptr<Peer> peer = MakePeer(peerName, scene, deviceBytes);
    std::unique_ptr<Peer> warmUp =
        MakePeer(peerName, tiny, std::min(deviceBytes, 64 * 1024LL));
    if (!peer || !warmUp) return 2;
    const std::string path = OutputPath(recipe->name, peerName + "-probe");
    const bool warmed = warmUp->Draw(path.c_str());
    std::remove(path.c_str());
    // Resetting here sets the peak to the current resident set, so what the warm-up left behind
    // counts as the baseline rather than as growth.
    if (!warmed || !ResetPeak()) return 1;

    const long long before = StatusKiB("VmRSS");
    const bool drawn = peer->Draw(path.c_str());
    const long long peak = StatusKiB("VmHWM");
    std::remove(path.c_str());
    if (!drawn || before < 0 || peak < 0) return 1;
    // Both counters are in KiB; the difference is printed in bytes.
    std::printf("%lld\n", (peak - before) * 1024);
    return 0;
}

long long MeasureRssGrowth(const std::string& scene, const std::string& peer,
                           long long deviceBytes) {
    const std::string self = SelfPath();
    if (self.empty()) return -1;
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const std::string bytes = std::to_string(deviceBytes);
    std::fflush(nullptr); // the child must not write the parent's buffered output again
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        // The child's standard output becomes the pipe, so the probe's printf reaches the parent;
        // _exit on a failed exec skips the parent's atexit work and buffers.
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execl(self.c_str(), self.c_str(), kProbeFlag, scene.c_str(), peer.c_str(), bytes.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string text;
    char chunk[64];
    // Reads until end of file, retrying reads interrupted by a signal and stopping on any other
    // error.
    for (;;) {
        const ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n > 0)
            text.append(chunk, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    // A child that did not exit normally with status 0 yields -1, whatever it printed.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // Text that is not a number parses as 0.
    return std::strtoll(text.c_str(), nullptr, 10);
}

} // namespace bench
