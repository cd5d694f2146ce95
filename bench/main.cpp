// psdevice_bench: each scene through the device, through cairo's PostScript
// surface and through the two floors, timed from opening the document to
// closing it; the memory each needs is taken in a fresh process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "Memory.h"
#include "Run.h"
#include "Summary.h"

namespace bench {
namespace {

// The scene in use; scenes are registered one after another, so one is kept.
const Scene& CurrentScene(const SceneRecipe& recipe) {
    static std::unique_ptr<Scene> scene;
    if (!scene || scene->name != recipe.name)
        scene.reset(new Scene(MakeScene(recipe, ScaleFromEnvironment())));
    return *scene;
}

// What the device wrote for each scene: the fwrite floor writes as much.
std::map<std::string, long long>& DeviceBytes() {
    static std::map<std::string, long long> bytes;
    return bytes;
}

long long DeviceBytesOf(const SceneRecipe& recipe, const Scene& scene) {
    auto it = DeviceBytes().find(recipe.name);
    if (it != DeviceBytes().end()) return it->second;
    const std::string path = OutputPath(recipe.name, "device");
    long long bytes = -1;
    if (MakeDevicePeer(scene)->Draw(path.c_str())) bytes = FileSize(path);
    std::remove(path.c_str());
    DeviceBytes()[recipe.name] = bytes;
    return bytes;
}

// Taken once for each benchmark, before its first timed run.
long long RssGrowthOf(const std::string& scene, const std::string& peer, long long deviceBytes) {
    static std::map<std::string, long long> growth;
    const std::string key = scene + "/" + peer;
    auto it = growth.find(key);
    if (it != growth.end()) return it->second;
    return growth[key] = MeasureRssGrowth(scene, peer, deviceBytes);
}

void Draw(benchmark::State& state, const SceneRecipe* recipe, const std::string& peerName) {
    const Scene& scene = CurrentScene(*recipe);
    const long long deviceBytes = peerName == "fwrite" ? DeviceBytesOf(*recipe, scene) : 0;
    std::unique_ptr<Peer> peer = MakePeer(peerName, scene, deviceBytes);
    if (!peer || deviceBytes < 0) {
        state.SkipWithError("this peer cannot draw the scene");
        return;
    }
    const long long rss = RssGrowthOf(recipe->name, peerName, deviceBytes);
    const std::string path = OutputPath(recipe->name, peerName);
    long long bytes = -1;
    for (auto _ : state) {
        if (!peer->Draw(path.c_str())) {
            state.SkipWithError("the document could not be written");
            break;
        }
        // Each run writes a new file, as the first one did.
        state.PauseTiming();
        bytes = FileSize(path);
        std::remove(path.c_str());
        state.ResumeTiming();
    }
    if (peerName == "device") DeviceBytes()[recipe->name] = bytes;
    state.counters["calls"] = static_cast<double>(scene.Calls());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["rss_growth"] = benchmark::Counter(static_cast<double>(rss),
                                                      benchmark::Counter::kDefaults,
                                                      benchmark::Counter::kIs1024);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

void Register() {
    const int repetitions = RepetitionsFromEnvironment();
    for (const SceneRecipe& recipe : SceneRecipes()) {
        const bool scaling = recipe.polylines > 0; // memory against the count: one run
        const bool lines = recipe.kind == SceneKind::Lines && !scaling;
        // Figures differ from pages in their images (and in what every document costs).
        const bool figure = recipe.kind == SceneKind::Image32 ||
                            recipe.kind == SceneKind::Bitmap || recipe.kind == SceneKind::Empty;
        for (const char* peer : {"device", "figure", "cairo", "fwrite", "to_chars"}) {
            const std::string name = peer;
            if (name == "cairo" && !HaveCairo()) continue;
            if (name == "to_chars" && !lines) continue;
            if (name == "figure" && !figure) continue;
            if (name == "fwrite" && (scaling || recipe.kind == SceneKind::Empty)) continue;
            const SceneRecipe* s = &recipe;
            benchmark::RegisterBenchmark((std::string(recipe.name) + "/" + peer).c_str(),
                                         [s, name](benchmark::State& st) { Draw(st, s, name); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Repetitions(scaling ? 1 : repetitions)
                ->DisplayAggregatesOnly(true);
        }
    }
}

// --write SCENE PEER FILE: writes the document one peer makes of one scene,
// to look at or to compare with another build's.
int WriteOne(int argc, char** argv) {
    const SceneRecipe* recipe = argc == 5 ? FindScene(argv[2]) : nullptr;
    if (!recipe) {
        std::fprintf(stderr, "usage: psdevice_bench --write SCENE PEER FILE\n");
        return 2;
    }
    const Scene scene = MakeScene(*recipe, ScaleFromEnvironment());
    long long deviceBytes = 0;
    if (std::string(argv[3]) == "fwrite") deviceBytes = DeviceBytesOf(*recipe, scene);
    std::unique_ptr<Peer> peer = MakePeer(argv[3], scene, deviceBytes);
    if (!peer || deviceBytes < 0) {
        std::fprintf(stderr, "psdevice_bench: no peer %s for %s\n", argv[3], argv[2]);
        return 2;
    }
    return peer->Draw(argv[4]) ? 0 : 1;
}

} // namespace
} // namespace bench

int main(int argc, char** argv) {
    if (bench::IsRssProbe(argc, argv)) return bench::RssProbeMain(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--write") return bench::WriteOne(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!bench::HaveCairo())
        std::fprintf(stderr, "psdevice_bench: built without cairo (pkg-config found no cairo; "
                             "Debian: libcairo2-dev), so the cairo peer is left out\n");
    bench::Register();
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
