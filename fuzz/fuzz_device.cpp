// libFuzzer target: the input is a sequence of host calls on one device
// (DeviceCalls.h). Beside the sanitizers' reports, a run fails on a Connect or
// CloseDevice result that misreports its output, and on a document that does
// not pass CheckDocument. Documents go to two files under TMPDIR (or /tmp)
// named after the process, removed at exit.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/DeviceCalls.h"
#include "fuzz/DocumentCheck.h"

namespace {

const std::string& Stem() {
    static const std::string stem = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/psdevice-fuzz-" +
               std::to_string(static_cast<long>(getpid()));
    }();
    return stem;
}

void RemoveDocuments() {
    std::remove((Stem() + ".0.eps").c_str());
    std::remove((Stem() + ".1.eps").c_str());
}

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
    std::fprintf(stderr, "psdevice: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The stem is made first, so it outlives the removal at exit.
    static const bool cleanup = (Stem(), std::atexit(RemoveDocuments) == 0);
    (void)cleanup;
    const std::string problems =
        devicecalls::Run(data, size, Stem(), [](const devicecalls::ClosedDocument& document) {
            if (document.path.empty()) return;
            const std::string problem = devicecalls::CheckDocument(ReadAll(document.path));
            if (!problem.empty()) Report("document " + document.path + ": " + problem);
        });
    if (!problems.empty()) Report(problems);
    return 0;
}
