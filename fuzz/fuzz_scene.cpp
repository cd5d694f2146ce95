// libFuzzer target: the input is the text of a psdraw scene. The parser must
// take it or refuse it with a message naming the scene and the line; a scene
// it takes is drawn (images are not read, so their commands draw nothing)
// into a document under TMPDIR (or /tmp) that must pass CheckDocument.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/DocumentCheck.h"
#include "psdraw/SceneDocument.h"
#include "psdraw/SceneParser.h"

namespace {

const std::string& DocumentPath() {
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/psdevice-fuzz-scene-" +
               std::to_string(static_cast<long>(getpid())) + ".eps";
    }();
    return path;
}

void RemoveDocument() { std::remove(DocumentPath().c_str()); }

std::string ReadAll(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char block[65536];
        size_t n;
        while ((n = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, n);
        std::fclose(file);
    }
    return text;
}

[[noreturn]] void Report(const std::string& what) {
    std::fprintf(stderr, "psdraw scene: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The path is made first, so it outlives the removal at exit.
    static const bool cleanup = (DocumentPath(), std::atexit(RemoveDocument) == 0);
    (void)cleanup;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Scene scene;
    std::string error;
    if (!ParseScene(text, "fuzz", &scene, &error)) {
        if (error.compare(0, 5, "fuzz:") != 0) Report("refused without naming the scene: " + error);
        return 0;
    }
    DocumentOutput output;
    output.name = DocumentPath();
    if (!DrawScene(scene, output, &error)) Report("a scene it took was not drawn: " + error);
    const std::string problem = devicecalls::CheckDocument(ReadAll(output.name));
    if (!problem.empty()) Report("document: " + problem);
    return 0;
}
