/*
 * Reads the benchmark's settings from environment variables, falling back to defaults on absent or
 * out-of-range values, maps peer names to their factories, and names and measures the output
 * files.
 */
#include "Run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace bench {

double ScaleFromEnvironment() {
    const char* text = std::getenv("PSDEVICE_BENCH_SCALE");
    if (!text) return 1.0;
    const double scale = std::strtod(text, nullptr);
    // Text that does not parse gives 0 and falls back to 1, as does any value above 16.
    return scale > 0 && scale <= 16 ? scale : 1.0;
}

int RepetitionsFromEnvironment() {
    const char* text = std::getenv("PSDEVICE_BENCH_REPETITIONS");
    if (!text) return 5;
    const long n = std::strtol(text, nullptr, 10);
    // Counts outside 1 to 100 fall back to 5.
    return n >= 1 && n <= 100 ? static_cast<int>(n) : 5;
}

std::unique_ptr<Peer> MakePeer(const std::string& peer, const Scene& scene,
                               long long deviceBytes) {
    if (peer == "device") return MakeDevicePeer(scene);
    if (peer == "figure") return MakeFigurePeer(scene);
    if (peer == "cairo") return MakeCairoPeer(scene);
    if (peer == "fwrite") return MakeFwriteFloor(deviceBytes);
    // Other scenes have no paths for this floor to format.
    if (peer == "to_chars" && scene.kind == SceneKind::Lines) return MakeToCharsFloor(scene);
    return nullptr;
}

std::string OutputPath(const std::string& scene, const std::string& peer) {
    const char* dir = std::getenv("PSDEVICE_BENCH_DIR");
    // An empty folder name counts as unset.
    std::string path = dir && *dir ? dir : "/tmp";
    // The process id keeps concurrent runs, such as a memory probe and its parent, from sharing a
    // file.
    path += "/psdevice-bench-" + std::to_string(static_cast<long>(getpid())) + "-" + scene +
            "-" + peer + ".eps";
    return path;
}

long long FileSize(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

} // namespace bench
