// psdevice_encoder_compare: the ways of compressing image samples that were
// weighed for figure documents, on the benchmark's pictures: zlib at several
// levels and strategies, with and without PNG predictors, through the
// streaming encoder the device uses; and libdeflate, which compresses whole
// buffers only, on the whole image at once (a copy of the image the device
// would have to hold). Sizes are those of the ASCII85 text (libdeflate's
// estimated from its compressed size); times the best of three, the sink only
// counting bytes.
//   psdevice_encoder_compare [SCENE...]    (default: image32 photo bitmap)
#include <unistd.h>
#include <zlib.h>
#ifdef PSDEVICE_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <cstring>
#include <string>
#include <vector>

#include "Peer.h"
#include "Scene.h"
#include "postscript/FlateAscii85.h"

namespace {

struct Counter : TextSink {
    unsigned long long bytes = 0;
    void Emit(const char*, std::size_t n) override { bytes += n; }
};

// Rows as the device hands them on: RGB from 4-byte pixels, or mask bytes.
struct Rows {
    const bench::Scene& scene;
    std::size_t RowBytes() const {
        return scene.image ? 3 * static_cast<std::size_t>(scene.image->GetWidth())
                           : static_cast<std::size_t>(scene.bitmap->GetBytesPerRow());
    }
    int Count() const { return scene.image ? scene.image->GetHeight() : scene.bitmap->GetHeight(); }
    void Fill(int r, unsigned char* out) const {
        if (scene.image) {
            const int w = scene.image->GetWidth();
            const unsigned char* p =
                scene.image->peekData() + static_cast<std::size_t>(r) * scene.image->GetBytesPerRow();
            for (int x = 0; x < w; ++x, p += 4, out += 3) std::memcpy(out, p, 3);
        } else {
            std::memcpy(out,
                        scene.bitmap->peekData() +
                            static_cast<std::size_t>(r) * scene.bitmap->GetBytesPerRow(),
                        RowBytes());
        }
    }
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

const char* StrategyName(int s) {
    switch (s) {
    case Z_FILTERED: return "filtered";
    case Z_HUFFMAN_ONLY: return "huffman";
    case Z_RLE: return "rle";
    default: return "default";
    }
}
const char* PredictorName(int p) {
    static const char* names[] = {"none", "sub", "up", "average", "paeth", "adaptive"};
    return names[p];
}

void Zlib(const Rows& rows, int level, int strategy, int predictor) {
    double best = 1e9;
    unsigned long long bytes = 0;
    for (int run = 0; run < 3; ++run) {
        Counter sink;
        FlateAscii85 encoder(sink);
        FlateAscii85::Settings settings;
        settings.level = level;
        settings.strategy = strategy;
        settings.predictor = predictor;
        settings.bytesPerPixel = rows.scene.image ? 3 : 1;
        const auto start = std::chrono::steady_clock::now();
        encoder.Start(rows.RowBytes(), rows.Count(), settings);
        for (int r = rows.Count() - 1; r >= 0; --r) {
            rows.Fill(r, encoder.NextRow());
            encoder.PutRow();
        }
        encoder.Finish();
        best = std::min(best, Seconds(start));
        bytes = sink.bytes;
    }
    std::printf("| %s | zlib %d %s | %s | %llu | %.1f |\n", rows.scene.name.c_str(), level,
                StrategyName(strategy), PredictorName(predictor), bytes, best * 1000);
}

#ifdef PSDEVICE_HAVE_LIBDEFLATE
// The whole image in one buffer (with one filter byte a row when predicting
// with Up), then one call.
void Libdeflate(const Rows& rows, int level, bool up) {
    const std::size_t n = rows.RowBytes() + (up ? 1 : 0);
    double best = 1e9;
    std::size_t compressed = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<unsigned char> all(n * rows.Count());
        std::vector<unsigned char> above(rows.RowBytes(), 0), row(rows.RowBytes());
        for (int r = rows.Count() - 1, k = 0; r >= 0; --r, ++k) {
            unsigned char* out = all.data() + n * k;
            if (!up) {
                rows.Fill(r, out);
                continue;
            }
            rows.Fill(r, row.data());
            out[0] = 2;
            for (std::size_t i = 0; i < row.size(); ++i)
                out[i + 1] = static_cast<unsigned char>(row[i] - above[i]);
            above.swap(row);
        }
        libdeflate_compressor* c = libdeflate_alloc_compressor(level);
        std::vector<unsigned char> out(libdeflate_zlib_compress_bound(c, all.size()));
        compressed = libdeflate_zlib_compress(c, all.data(), all.size(), out.data(), out.size());
        libdeflate_free_compressor(c);
        best = std::min(best, Seconds(start));
    }
    // ASCII85: 5 characters for 4 bytes and a line feed for 80 characters.
    const unsigned long long text = compressed * 5 / 4 * 81 / 80;
    std::printf("| %s | libdeflate %d (whole image) | %s | ~%llu | %.1f |\n",
                rows.scene.name.c_str(), level, up ? "up" : "none", text, best * 1000);
}
#endif

// A bitmap kept as the page document's trimmed tiles: their text (each tile
// a "x y w h T" line and its rows in hexadecimal) compressed as one stream,
// which the document runs as a program.
void TileText(const bench::Scene& scene) {
    const std::string path = "/tmp/psdevice-encoder-compare-" + std::to_string(getpid()) + ".eps";
    if (!bench::MakeDevicePeer(scene)->Draw(path.c_str())) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::remove(path.c_str());
    const std::string document = all.str();
    const size_t from = document.find("/tileSize"), to = document.find("showpage");
    if (from == std::string::npos || to == std::string::npos) return;
    const std::string tiles = document.substr(from, to - from);
    std::printf("| %s | page document's tiles as hex | - | %zu | - |\n", scene.name.c_str(),
                tiles.size());
    for (int level : {1, 6, 9}) {
        double best = 1e9;
        unsigned long long bytes = 0;
        for (int run = 0; run < 3; ++run) {
            Counter sink;
            FlateAscii85 encoder(sink);
            FlateAscii85::Settings settings;
            settings.level = level;
            const auto start = std::chrono::steady_clock::now();
            encoder.StartBytes(settings);
            encoder.Write(tiles.data(), tiles.size());
            encoder.Finish();
            best = std::min(best, Seconds(start));
            bytes = sink.bytes;
        }
        std::printf("| %s | tiles' text, zlib %d | - | %llu | %.2f |\n", scene.name.c_str(), level,
                    bytes, best * 1000);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) names.push_back(argv[i]);
    if (names.empty()) names = {"image32", "photo", "bitmap"};
    std::printf("| picture | compressor | predictor | text bytes | ms |\n|---|---|---|---:|---:|\n");
    for (const std::string& name : names) {
        const bench::SceneRecipe* recipe = bench::FindScene(name);
        if (!recipe) {
            std::fprintf(stderr, "no scene %s\n", name.c_str());
            return 2;
        }
        const bench::Scene scene = bench::MakeScene(*recipe, 1.0);
        if (!scene.image && !scene.bitmap) continue;
        const Rows rows{scene};
        if (scene.bitmap) TileText(scene);
        for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE, Z_HUFFMAN_ONLY})
            for (int predictor = 0; predictor <= 5; ++predictor) Zlib(rows, 1, strategy, predictor);
        for (int level : {2, 3, 6})
            for (int predictor : {0, 2, 4, 5}) Zlib(rows, level, Z_DEFAULT_STRATEGY, predictor);
#ifdef PSDEVICE_HAVE_LIBDEFLATE
        for (int level : {1, 3, 6}) {
            Libdeflate(rows, level, false);
            Libdeflate(rows, level, true);
        }
#endif
        std::fflush(stdout);
    }
    return 0;
}
