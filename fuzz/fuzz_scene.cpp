// libFuzzer target: the input is the text of a psdraw scene. The parser must
// take it or refuse it with a message naming the scene and the line; a scene
// it takes is drawn (images are not read, so their commands draw nothing)
// into a scratch document of the process that must pass CheckDocument.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/DocumentCheck.h"
#include "psdraw/SceneDocument.h"
#include "psdraw/SceneParser.h"

namespace {

const std::string& DocumentPath() {
    static const std::string path = devicecalls::ScratchPath("scene") + ".eps";
    return path;
}

void RemoveDocument() { std::remove(DocumentPath().c_str()); }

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
    const std::string problem = devicecalls::CheckDocumentFile(output.name);
    if (!problem.empty()) Report("document: " + problem);
    return 0;
}
