/*
 * Supplies scene text one line at a time. TextInput cuts lines out of a string it refers to.
 * FileInput reads a descriptor through a 64 KiB buffer, building each line across refills.
 * KeepForRewind, called before the first read, makes a second pass possible: a regular file is
 * simply sought back to its start, while any other input is copied, as Fill reads it, into a
 * temporary file that is unlinked at once. Rewind then reads from the start again, and swaps the
 * copy in as the source when one was made.
 */
#include "psdraw/SceneInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// A last line without a line feed is still returned, and a text ending in a line feed gives no
// empty line after it: "a\nb" yields "a", "b", End, and "a\n" yields "a", End. TooLong leaves
// next_ where it was.
LineStatus TextInput::ReadLine(std::string* line) {
    if (next_ >= text_.size()) return LineStatus::End;
    std::size_t end = text_.find('\n', next_);
    if (end == std::string::npos) end = text_.size();
    if (end - next_ > kMaxSceneLineBytes) return LineStatus::TooLong;
    line->assign(text_, next_, end - next_);
    next_ = end + 1;
    return LineStatus::Line;
}

// Descriptor 0, standard input, is never closed. A copy that was never swapped in is closed here.
FileInput::~FileInput() {
    if (fd_ > STDIN_FILENO) close(fd_);
    if (copy_ >= 0) close(copy_);
}

std::unique_ptr<FileInput> FileInput::Open(const std::string& path, std::string* error) {
    const bool standardInput = path == "-";
    const std::string shown = standardInput ? "standard input" : path;
    // A path of "-" stands for standard input.
    const int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        *error = "cannot read " + shown + ": " + std::strerror(errno);
        // Only a descriptor opened here is closed again.
        if (fd > STDIN_FILENO) close(fd);
        return nullptr;
    }
    if (S_ISDIR(st.st_mode)) {
        *error = "cannot read " + shown + ": " + std::strerror(EISDIR);
        if (fd > STDIN_FILENO) close(fd);
        return nullptr;
    }
    std::unique_ptr<FileInput> input(new FileInput(fd));
    // Reading again by seeking needs a regular file that is still at offset 0. Standard input
    // redirected from a file that was already partly read has a nonzero offset, so it is copied
    // instead.
    input->seekable_ = S_ISREG(st.st_mode) && lseek(fd, 0, SEEK_CUR) == 0;
    return input;
}

bool FileInput::KeepForRewind(std::string* error) {
    keep_ = true;
    // keep_ is set even for a seekable file, but Fill only copies while copy_ is open. A second
    // call returns at once.
    if (seekable_ || copy_ >= 0) return true;
    const char* tmp = std::getenv("TMPDIR");
    // The temporary file goes under TMPDIR, or under /tmp when TMPDIR is unset or empty.
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/psdraw-scene-XXXXXX";
    copy_ = mkostemp(&name[0], O_CLOEXEC);
    if (copy_ < 0) {
        *error = "cannot keep a copy of the scene: " + std::string(std::strerror(errno));
        return false;
    }
    // Unnamed at once: nothing is left behind, whatever ends psdraw.
    unlink(name.c_str());
    return true;
}

bool FileInput::Rewind(std::string* error) {
    // A seekable scene is read again from its own descriptor. Otherwise the copy is read; it holds
    // every byte read so far.
    const int from = seekable_ ? fd_ : copy_;
    if (from < 0 || lseek(from, 0, SEEK_SET) != 0) {
        *error = "cannot read the scene again: " +
                 std::string(from < 0 ? "it was not kept" : std::strerror(errno));
        return false;
    }
    if (!seekable_) {
        // The copy stands for the scene from now on.
        if (fd_ > STDIN_FILENO) close(fd_);
        // From here on the copy is the source, and it is seekable. copy_ becomes -1, so Fill stops
        // copying and later rewinds seek the copy itself.
        fd_ = copy_;
        copy_ = -1;
        seekable_ = true;
    }
    // Whatever was buffered from the first pass is dropped.
    begin_ = end_ = 0;
    eof_ = false;
    return true;
}

// The read is retried after EINTR. Bytes read while a copy is kept are written to it in full,
// resuming after short writes. A read of 0 bytes marks the end of the file.
bool FileInput::Fill() {
    ssize_t n;
    do {
        n = read(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    if (n > 0 && keep_ && copy_ >= 0) {
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(copy_, buffer_.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                error_ = "cannot keep a copy of the scene: " + std::string(std::strerror(errno));
                return false;
            }
            done += w;
        }
    }
    begin_ = 0;
    end_ = static_cast<std::size_t>(n);
    eof_ = n == 0;
    return true;
}

// A line is built from as many buffers as it spans. The length limit is checked before each
// append, so no more than the limit is ever held. For "a\n", the first call returns "a"; the
// second call finds the buffer empty, Fill reads 0 bytes, and End follows because nothing was
// taken.
LineStatus FileInput::ReadLine(std::string* line) {
    line->clear();
    bool any = false;
    for (;;) {
        if (begin_ == end_) {
            if (eof_) return any ? LineStatus::Line : LineStatus::End;
            if (!Fill()) return LineStatus::Failed;
            continue;
        }
        any = true;
        const char* start = buffer_.data() + begin_;
        const void* feed = std::memchr(start, '\n', end_ - begin_);
        const std::size_t take =
            feed ? static_cast<const char*>(feed) - start : end_ - begin_;
        if (line->size() + take > kMaxSceneLineBytes) return LineStatus::TooLong;
        line->append(start, take);
        begin_ += take;
        if (feed) {
            ++begin_;
            return LineStatus::Line;
        }
    }
}
