// libFuzzer target: the input is a sequence of host calls on one device
// (DeviceCalls.h). Beside the sanitizers' reports, a run fails on a Connect or
// CloseDevice result that misreports its output, and on a document that does
// not pass CheckDocument. Documents go to two scratch files of the process,
// removed at exit.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/DeviceCalls.h"
#include "fuzz/DocumentCheck.h"

namespace {

const std::string& Stem() {
    static const std::string stem = devicecalls::ScratchPath("device");
    return stem;
}

void RemoveDocuments() {
    std::remove((Stem() + ".0.eps").c_str());
    std::remove((Stem() + ".1.eps").c_str());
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
            const std::string problem = devicecalls::CheckDocumentFile(document.path);
            if (!problem.empty()) Report("document " + document.path + ": " + problem);
        });
    if (!problems.empty()) Report(problems);
    return 0;
}
