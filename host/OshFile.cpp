#include "host/OshFile.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <mutex>
#include <unordered_map>

namespace {
const size_t kStreamBuffer = 64 * 1024;
} // namespace

FILE* osh_fopen_binary(const char* name, const char* mode) {
    if (!name || !mode) return nullptr;
    FILE* stream = std::fopen(name, mode);
    // A document is written in many short lines: a large buffer turns them
    // into few large writes.
    if (stream) std::setvbuf(stream, nullptr, _IOFBF, kStreamBuffer);
    return stream;
}

int osh_fputs(const char* text, FILE* stream) {
    if (!text || !stream) return EOF;
    return std::fputs(text, stream);
}

size_t osh_fwrite(const void* data, size_t size, FILE* stream) {
    if (!data || !stream || size == 0) return 0;
    return std::fwrite(data, 1, size, stream);
}

int osh_fflush(FILE* stream) {
    if (!stream) return EOF;
    return std::fflush(stream);
}

short osh_fclose(FILE* stream) {
    if (!stream) return -1;
    return std::fclose(stream) == 0 ? 0 : -1;
}

// A pipe runs inside the host's process: a command that exits early must not
// take the host down with SIGPIPE. The stream handed out is a stdio stream of
// our own over the command's pipe; stdio calls its write function once per
// block, and only there is SIGPIPE held back, in the calling thread alone, so
// the process's signal disposition is never touched.
namespace {

struct PipeCookie {
    FILE* pipe;          // the stream popen returned; its own buffer stays empty
    int status = -1;     // pclose's result, once closed
    bool broken = false; // the command stopped reading: nothing more gets through
};

// Streams handed out by _popen, so that _pclose finds their command.
std::mutex registryLock;
std::unordered_map<FILE*, PipeCookie*>& Registry() {
    static std::unordered_map<FILE*, PipeCookie*> streams;
    return streams;
}

// Blocks SIGPIPE in this thread for its lifetime. A SIGPIPE that a write
// raised meanwhile is taken off the pending set before the old mask returns,
// unless one was pending already (that one is not ours to take).
class SigpipeHold {
public:
    SigpipeHold() {
        sigemptyset(&pipeOnly_);
        sigaddset(&pipeOnly_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeOnly_, &previous_);
        sigset_t pending;
        sigemptyset(&pending);
        alreadyPending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }
    ~SigpipeHold() {
        if (raised_ && !alreadyPending_) {
            const timespec noWait{0, 0};
            while (sigtimedwait(&pipeOnly_, nullptr, &noWait) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeHold(const SigpipeHold&) = delete;
    SigpipeHold& operator=(const SigpipeHold&) = delete;

    void NoteBrokenPipe() { raised_ = true; }

private:
    sigset_t pipeOnly_;
    sigset_t previous_;
    bool alreadyPending_ = false;
    bool raised_ = false;
};

ssize_t PipeWrite(void* cookie, const char* data, size_t size) {
    auto* pipe = static_cast<PipeCookie*>(cookie);
    if (pipe->broken) return 0;
    const int fd = fileno(pipe->pipe);
    SigpipeHold hold;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) {
            hold.NoteBrokenPipe();
            pipe->broken = true;
        }
        break;
    }
    // Fewer bytes than asked sets the stream's error flag.
    return static_cast<ssize_t>(done);
}

ssize_t PipeRead(void* cookie, char* data, size_t size) {
    const int fd = fileno(static_cast<PipeCookie*>(cookie)->pipe);
    ssize_t n;
    do {
        n = ::read(fd, data, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

int PipeClose(void* cookie) {
    auto* pipe = static_cast<PipeCookie*>(cookie);
    pipe->status = ::pclose(pipe->pipe);
    pipe->pipe = nullptr;
    return pipe->status == -1 ? -1 : 0;
}

} // namespace

FILE* _popen(const char* command, const char* mode) {
    if (!command || !mode) return nullptr;
    FILE* pipe = ::popen(command, mode);
    if (!pipe) return nullptr;
    auto* cookie = new PipeCookie{pipe};
    const cookie_io_functions_t io{PipeRead, PipeWrite, nullptr, PipeClose};
    FILE* stream = fopencookie(cookie, mode, io);
    if (!stream) {
        ::pclose(pipe);
        delete cookie;
        return nullptr;
    }
    std::setvbuf(stream, nullptr, _IOFBF, kStreamBuffer);
    std::lock_guard<std::mutex> lock(registryLock);
    Registry()[stream] = cookie;
    return stream;
}

int _pclose(FILE* stream) {
    if (!stream) return -1;
    PipeCookie* cookie = nullptr;
    {
        std::lock_guard<std::mutex> lock(registryLock);
        auto found = Registry().find(stream);
        if (found != Registry().end()) {
            cookie = found->second;
            Registry().erase(found);
        }
    }
    if (!cookie) return -1; // not a stream of ours
    // The last block goes out through the guarded write; a failure there is
    // a failed document even when the command exits with 0.
    const bool flushed = std::fclose(stream) == 0;
    const int status = cookie->status;
    delete cookie;
    return flushed ? status : -1;
}
