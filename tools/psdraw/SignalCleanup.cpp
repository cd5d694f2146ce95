#include "psdraw/SignalCleanup.h"

#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace signalcleanup {
namespace {
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};
const int kSlots = 8;

// Read by the handler: each path is complete before its flag is set, and
// the flag is cleared before the path changes.
char paths[kSlots][PATH_MAX];
volatile sig_atomic_t used[kSlots];
volatile pid_t child = 0;

void OnSignal(int signal) {
    const pid_t running = child;
    if (running > 0) {
        kill(running, SIGKILL);
        while (waitpid(running, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    for (int i = 0; i < kSlots; ++i)
        if (used[i]) unlink(paths[i]);
    // Ended by the same signal: default action, raised again; it arrives as
    // soon as this handler returns.
    struct sigaction fallback;
    std::memset(&fallback, 0, sizeof fallback);
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

// Keeps the handler out while the slots change.
class Hold {
public:
    Hold() {
        sigset_t set;
        HandledSignals(&set);
        sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~Hold() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};
} // namespace

void HandledSignals(sigset_t* set) {
    sigemptyset(set);
    for (int signal : kSignals) sigaddset(set, signal);
}

void Install() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnSignal;
    HandledSignals(&action.sa_mask);
    for (int signal : kSignals) {
        // A signal ignored when psdraw started stays ignored, as a shell's
        // nohup or a background job expects.
        struct sigaction old;
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

int Add(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    Hold hold;
    for (int i = 0; i < kSlots; ++i) {
        if (used[i]) continue;
        std::memcpy(paths[i], path.c_str(), path.size() + 1);
        used[i] = 1;
        return i;
    }
    return -1;
}

void Remove(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    Hold hold;
    used[slot] = 0;
}

void SetChild(pid_t pid) { child = pid; }

} // namespace signalcleanup
