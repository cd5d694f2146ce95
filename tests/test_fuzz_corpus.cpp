// The fuzz corpora replayed. Each committed device input drives a device
// through the fuzz target's own decoder, once as the input says (pages or
// figures) and once starting with figures: every document it closes passes the
// document check and renders in Ghostscript without an error, and every
// Connect and CloseDevice reports its output truthfully. Each committed scene
// is taken or refused with a message naming it, and a scene taken is drawn
// into a document that passes the same checks. PSDEVICE_FUZZ_CORPUS and
// PSDEVICE_FUZZ_SCENES name other folders of device inputs and scenes to
// replay (a campaign's whole corpus, say).
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/DeviceCalls.h"
#include "fuzz/DocumentCheck.h"
#include "support/Ghostscript.h"
#include "support/Harness.h"

#ifdef PSDEVICE_FUZZ_SCENES
#include "psdraw/SceneDocument.h"
#include "psdraw/SceneParser.h"
#endif

namespace {

// The folder the variable names, else the committed corpus.
std::string CorpusFolder(const char* variable, const std::string& corpus) {
    if (const char* folder = std::getenv(variable)) return folder;
    const char* source = std::getenv("PSDEVICE_SOURCE_DIR");
    return std::string(source ? source : ".") + "/fuzz/corpus/" + corpus;
}

std::vector<std::string> Inputs(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The document passes the check and renders.
void ExpectValid(const std::string& document) {
    EXPECT_EQ(devicecalls::CheckDocument(document), "");
    EXPECT_TRUE(RenderDocument(document, 72, nullptr));
}

// Every committed device input, with the documents it makes valid.
void ReplayDeviceCorpus(devicecalls::Documents kinds) {
    const std::string folder = CorpusFolder("PSDEVICE_FUZZ_CORPUS", "device");
    const std::vector<std::string> inputs = Inputs(folder);
    ASSERT_GE(inputs.size(), 10u) << "no corpus in " << folder;

    int documents = 0;
    for (const std::string& name : inputs) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadFile(folder + "/" + name);
        TempPath stem("");
        const std::string problems = devicecalls::Run(
            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), stem.str(),
            [&](const devicecalls::ClosedDocument& document) {
                if (document.path.empty()) return;
                ExpectValid(ReadFile(document.path));
                ++documents;
            },
            kinds);
        EXPECT_EQ(problems, "");
        std::remove((stem.str() + ".0.eps").c_str());
        std::remove((stem.str() + ".1.eps").c_str());
    }
    EXPECT_GE(documents, static_cast<int>(inputs.size()) / 2);
}

} // namespace

TEST(FuzzCorpus, EveryDeviceDocumentIsValidPostScript) {
    REQUIRE_GHOSTSCRIPT();
    ReplayDeviceCorpus(devicecalls::Documents::AsTheInputSays);
}

TEST(FuzzCorpus, EveryDeviceDocumentIsValidPostScriptAsAFigureToo) {
    REQUIRE_GHOSTSCRIPT();
    ReplayDeviceCorpus(devicecalls::Documents::Figures);
}

#ifdef PSDEVICE_FUZZ_SCENES
TEST(FuzzCorpus, EverySceneIsTakenOrRefusedAndDrawnValid) {
    REQUIRE_GHOSTSCRIPT();
    const std::string folder = CorpusFolder("PSDEVICE_FUZZ_SCENES", "scene");
    const std::vector<std::string> inputs = Inputs(folder);
    ASSERT_GE(inputs.size(), 10u) << "no corpus in " << folder;

    int drawn = 0;
    for (const std::string& name : inputs) {
        SCOPED_TRACE(name);
        Scene scene;
        std::string error;
        if (!ParseScene(ReadFile(folder + "/" + name), name, &scene, &error)) {
            EXPECT_EQ(error.compare(0, name.size() + 1, name + ":"), 0) << error;
            continue;
        }
        TempPath path;
        DocumentOutput output;
        output.name = path.str();
        ASSERT_TRUE(DrawScene(scene, output, &error)) << error;
        ExpectValid(ReadFile(path.str()));
        ++drawn;
    }
    EXPECT_GE(drawn, 10);
}
#endif
