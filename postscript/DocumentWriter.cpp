#include "postscript/DocumentWriter.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdlib>
#include <new>

#include "host/NumericLocale.h"
#include "host/OshFile.h"

bool DocumentWriter::Open(const char* name, bool pipe) {
    channel_.reset();
    if (!name) return false;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kCapacity]);
    if (!buffer) return false;
    std::shared_ptr<Channel> channel(new (std::nothrow) Channel);
    if (!channel) return false;
    channel->stream = pipe ? _popen(name, "w") : osh_fopen_binary(name, "w");
    if (!channel->stream) return false;
    // The writer's buffer is the document's only one: blocks go to the
    // output as they are, not copied again into the stream's own buffer.
    std::setvbuf(channel->stream, nullptr, _IONBF, 0);
    channel->pipe = pipe;
    channel->buffer = std::move(buffer);
    channel_ = std::move(channel);
    return true;
}

void DocumentWriter::Format(const char* format, ...) {
    if (!PageOpen()) return;
    NumericLocale guard(nullptr);
    // Most lines fit a small piece of the buffer; a longer one (a huge real,
    // a long text run) is formatted whole on the heap rather than cut.
    const std::size_t kLine = 512;
    char* p = Room(kLine);
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(p, kLine, format, args);
    va_end(args);
    if (length >= 0 && static_cast<std::size_t>(length) < kLine) {
        Commit(p + length);
    } else if (length > 0) {
        const std::size_t size = static_cast<std::size_t>(length) + 1;
        std::unique_ptr<char[]> line(new (std::nothrow) char[size]);
        if (line) {
            std::vsnprintf(line.get(), size, format, again);
            Bytes(line.get(), static_cast<std::size_t>(length));
        } else {
            channel_->failed = true; // a line lost is a document lost
        }
    }
    va_end(again);
}

void DocumentWriter::Drain(Channel& c) {
    if (c.used == 0) return;
    if (osh_fwrite(c.buffer.get(), c.used, c.stream) != c.used) c.failed = true;
    c.used = 0;
}

void DocumentWriter::WriteThrough(const char* bytes, std::size_t length) {
    Channel& c = *channel_;
    Drain(c);
    if (osh_fwrite(bytes, length, c.stream) != length) c.failed = true;
    c.offset += length;
}

void DocumentWriter::Flush() {
    if (!channel_ || !channel_->stream) return;
    Drain(*channel_);
    if (osh_fflush(channel_->stream) != 0) channel_->failed = true;
}

bool DocumentWriter::Overwrite(unsigned long long offset, const char* bytes,
                               std::size_t length) {
    if (!channel_ || channel_->pipe || channel_->failed || !bytes) return false;
    Channel& c = *channel_;
    if (offset + length > c.offset) return false;
    Drain(c);
    if (osh_fflush(c.stream) != 0) {
        c.failed = true;
        return false;
    }
    const long end = std::ftell(c.stream);
    if (end < 0 || static_cast<unsigned long long>(end) != c.offset ||
        std::fseek(c.stream, static_cast<long>(offset), SEEK_SET) != 0)
        return false; // not a file that seeks (a FIFO, a terminal)
    bool written = osh_fwrite(bytes, length, c.stream) == length;
    if (std::fseek(c.stream, end, SEEK_SET) != 0) written = false;
    if (!written) c.failed = true; // the document may now be damaged
    return written;
}

bool DocumentWriter::Close() {
    if (!channel_) return false;
    std::shared_ptr<Channel> channel = std::move(channel_);
    Channel& c = *channel;
    if (!c.stream) return false; // a copy of the device closed it already
    Drain(c);
    if (osh_fflush(c.stream) != 0) c.failed = true;
    // A write that failed anywhere (a full disk, a command that stopped
    // reading) also leaves the stream's error flag set.
    if (std::ferror(c.stream)) c.failed = true;
    bool closed;
    if (c.pipe)
        closed = _pclose(c.stream) == 0; // -1, or the command did not exit with 0
    else
        closed = osh_fclose(c.stream) != -1;
    c.stream = nullptr;
    c.pageOpen = false; // copies of the device see the close too
    return closed && !c.failed;
}

DocumentWriter::Channel::~Channel() {
    // A host that never closes still finds what was drawn in its output.
    if (stream && used > 0) osh_fwrite(buffer.get(), used, stream);
}

bool DocumentWriter::Seekable() const {
    if (!channel_ || !channel_->stream || channel_->pipe) return false;
    struct stat st;
    return fstat(fileno(channel_->stream), &st) == 0 && S_ISREG(st.st_mode);
}
