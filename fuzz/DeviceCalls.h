// Decodes bytes into a sequence of host calls on one device: every primitive,
// drawing contexts with any flags and values, images of every depth, clips,
// levels, profile changes and the calls of the device's life in any order,
// on page documents and figures.
// The fuzz target and the corpus replay test share it, so a committed input
// replays exactly as the fuzzer ran it.
#ifndef PSDEVICE_FUZZ_DEVICECALLS_H
#define PSDEVICE_FUZZ_DEVICECALLS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace devicecalls {

// One document the run closed, seen right after its close.
struct ClosedDocument {
    // The file that holds it; empty when it went where it cannot be read back
    // (/dev/null, /dev/full).
    std::string path;
    // Whether a CloseDevice call closed it (rather than a new Connect), and
    // then what that call returned and what it must return for this output.
    bool byCloseDevice = false;
    unsigned short result = 0;
    unsigned short expected = 0;
};

using OnClosed = std::function<void(const ClosedDocument&)>;

// Runs the calls data decodes to on a new device. Documents go to
// outputStem + ".0.eps" and ".1.eps" in turn (a Connect closes the previous
// document before it opens the other file), or to /dev/null, /dev/full or
// paths that cannot be opened. Whatever is still connected at the end is
// closed, and everything the run made is released. Returns what the device
// did against its word (a Connect or CloseDevice result that misreports the
// output), one line each; empty when nothing.
// Which kind of document a run starts with: AsTheInputSays, a figure when
// the first byte's second bit is set, else a page; Figures, always a figure.
// Profile changes in the input switch between the kinds (and to kinds no
// host should ask for) either way.
enum class Documents { AsTheInputSays, Figures };

std::string Run(const uint8_t* data, size_t size, const std::string& outputStem,
                const OnClosed& onClosed, Documents documents = Documents::AsTheInputSays);

} // namespace devicecalls

#endif
