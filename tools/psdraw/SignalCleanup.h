// What psdraw leaves behind when a signal ends it: nothing. Temporary files
// are registered here while they exist; a signal that ends the program
// (SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ) stops the child program being
// waited for, removes them, and then ends psdraw by that same signal, so its
// parent sees how it died.
#ifndef PSDRAW_SIGNALCLEANUP_H
#define PSDRAW_SIGNALCLEANUP_H

#include <sys/types.h>

#include <string>

namespace signalcleanup {

// Installs the handlers. Called once, before any temporary file is made.
void Install();

// Registers a file to remove; returns its slot, or -1 when all slots are
// taken (psdraw never holds more than a few files at once).
int Add(const std::string& path);
// Forgets the file of the slot (it was renamed or removed); -1 is ignored.
void Remove(int slot);

// The child program psdraw waits for (0: none).
void SetChild(pid_t pid);

// The signals handled, for a child to start with their default actions.
void HandledSignals(sigset_t* set);

} // namespace signalcleanup

#endif
