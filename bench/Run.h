// What the benchmark and its memory probe share: the scale and output folder
// taken from the environment, the peers by name, and the output files.
#ifndef PSDEVICE_BENCH_RUN_H
#define PSDEVICE_BENCH_RUN_H

#include <memory>
#include <string>

#include "Peer.h"

namespace bench {

// PSDEVICE_BENCH_SCALE: a factor on every scene's size (default 1; a small
// value such as 0.001 makes a quick smoke run).
double ScaleFromEnvironment();
// PSDEVICE_BENCH_REPETITIONS: timed repetitions of each scene (default 5).
int RepetitionsFromEnvironment();

// The peers: "device", "figure" (the device writing a figure document),
// "cairo", "fwrite" (deviceBytes of filler) and "to_chars" (path scenes
// only). Null for a peer this build or scene lacks.
std::unique_ptr<Peer> MakePeer(const std::string& peer, const Scene& scene,
                               long long deviceBytes);

// A file in PSDEVICE_BENCH_DIR (default /tmp) named after this process, the
// scene and the peer.
std::string OutputPath(const std::string& scene, const std::string& peer);
// -1 when the file cannot be examined.
long long FileSize(const std::string& path);

} // namespace bench

#endif
