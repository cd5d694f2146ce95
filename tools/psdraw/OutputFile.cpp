/*
 * Writes the output under a temporary name and puts it in place only on Commit. Create picks one
 * of three ways from the target and calls MakeTemporary, which registers the temporary with
 * signalcleanup. The caller writes through TemporaryName, then Commit renames the temporary onto
 * the final path or copies it into standard output or an existing non-regular file. Discard, also
 * run by the destructor, removes any uncommitted temporary and frees its slot.
 */
#include "psdraw/OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "psdraw/SignalCleanup.h"

namespace {
// The folder keeps its trailing slash so that a name can be appended: a/b.eps gives a/, and a bare
// name gives the empty string, the current folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path a chain of symbolic links leads to (path itself when it is none);
// the last link may lead to a file not made yet. False when the chain is too
// long or cannot be read.
bool FollowLinks(const std::string& path, std::string* final, std::string* error) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        // A missing file ends the chain just as a non-link does, so a dangling last link yields
        // the path it names.
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *final = current;
            return true;
        }
        // A link's st_size is its target's length, and 0 falls back to PATH_MAX. The extra byte
        // lets a read that fills the buffer be taken as a target that grew since lstat.
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = readlink(current.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) {
            *error = n < 0 ? std::strerror(errno) : "the link changed while it was read";
            return false;
        }
        const std::string next(target.data(), static_cast<size_t>(n));
        // A relative target is resolved against the folder of the link holding it.
        current = next[0] == '/' ? next : FolderOf(current) + next;
    }
    *error = std::strerror(ELOOP);
    return false;
}

// The temporary's folder: TMPDIR, or /tmp.
std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/";
}
} // namespace

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
    // An empty temporary_ means nothing to remove, which is how a renamed file survives the
    // destructor.
    if (temporary_.empty()) return;
    std::remove(temporary_.c_str());
    signalcleanup::Remove(slot_);
    slot_ = -1;
    temporary_.clear();
}

bool OutputFile::MakeTemporary(const std::string& folder, const std::string& base,
                               std::string* error) {
    // ".NAME.XXXXXX" must stay within the longest name the folder takes: a
    // long NAME is shortened in the temporary's name only.
    long longest = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (longest <= 0) longest = NAME_MAX;
    // Eight characters are added, the dot and .XXXXXX: with a limit of 255, base is cut to 247 and
    // the name is exactly 255.
    const size_t room = static_cast<size_t>(longest) > 8 ? static_cast<size_t>(longest) - 8 : 1;
    std::string name = folder + "." + base.substr(0, room) + ".XXXXXX";
    const int fd = mkostemp(&name[0], O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot write " + target_ + ": " + std::strerror(errno);
        return false;
    }
    temporary_ = name;
    slot_ = signalcleanup::Add(name);
    // mkstemp makes the file private; the output gets the permissions of the
    // file it replaces, or those of a new file.
    struct stat st;
    if (way_ == Way::Rename && stat(final_.c_str(), &st) == 0) {
        fchmod(fd, st.st_mode & 07777);
        // Keeping another user's ownership takes root; otherwise the file
        // becomes the writer's, as any new file would.
        if (fchown(fd, st.st_uid, st.st_gid) != 0) fchmod(fd, st.st_mode & 0777);
    } else {
        // The umask is only readable by setting it, so it is restored at once; umask 022 gives
        // 0644.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    close(fd);
    return true;
}

bool OutputFile::Create(const std::string& target, std::string* error) {
    target_ = target;
    if (target == "-") {
        way_ = Way::CopyToStandardOutput;
        return MakeTemporary(TemporaryFolder(), "psdraw-output", error);
    }
    // Anything but a regular file is written as named: links to it
    // included, such as /dev/stdout.
    struct stat st;
    // stat follows links, so a link to a device counts as the device, and open follows it again at
    // commit.
    if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) {
            *error = "cannot write " + target + ": it names a folder";
            return false;
        }
        way_ = Way::CopyInPlace;
        final_ = target;
        return MakeTemporary(TemporaryFolder(), "psdraw-" + BaseOf(target), error);
    }
    std::string reason;
    if (!FollowLinks(target, &final_, &reason)) {
        *error = "cannot write " + target + ": " + reason;
        return false;
    }
    const std::string base = BaseOf(final_);
    if (base.empty() || base == "." || base == "..") {
        *error = "cannot write " + target + ": it names a folder";
        return false;
    }
    way_ = Way::Rename;
    const std::string folder = FolderOf(final_);
    // The temporary's name is shortened but the final name is not, so an overlong base is refused
    // now rather than at the rename, after the whole output is written.
    const long longest = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (longest > 0 && base.size() > static_cast<size_t>(longest)) {
        *error = "cannot write " + target + ": " + std::strerror(ENAMETOOLONG);
        return false;
    }
    // Beside the final file, the rename stays within one file system.
    return MakeTemporary(folder, base, error);
}

bool OutputFile::CopyTo(int fd, std::string* error) {
    const int from = open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        *error = "cannot read back " + temporary_ + ": " + std::strerror(errno);
        return false;
    }
    std::vector<char> block(65536);
    bool ok = true;
    for (;;) {
        ssize_t n = read(from, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = "cannot read back " + temporary_ + ": " + std::strerror(errno);
            ok = false;
            break;
        }
        if (n == 0) break;
        // write may take part of a block, so the rest is written in a loop; a write of 0 bytes is
        // reported as EIO.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(fd, block.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                *error = "cannot write " + (target_ == "-" ? std::string("standard output") : target_) +
                         ": " + std::strerror(w < 0 ? errno : EIO);
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    close(from);
    return ok;
}

bool OutputFile::Commit(std::string* error) {
    bool ok = true;
    switch (way_) {
    case Way::Rename:
        if (std::rename(temporary_.c_str(), final_.c_str()) != 0) {
            *error = "cannot write " + target_ + ": " + std::strerror(errno);
            return false;
        }
        // After the rename the temporary's name is the final file, so it is unregistered and
        // forgotten rather than removed by Discard.
        signalcleanup::Remove(slot_);
        slot_ = -1;
        temporary_.clear();
        return true;
    case Way::CopyToStandardOutput: ok = CopyTo(STDOUT_FILENO, error); break;
    case Way::CopyInPlace: {
        const int fd = open(final_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            *error = "cannot write " + target_ + ": " + std::strerror(errno);
            ok = false;
            break;
        }
        ok = CopyTo(fd, error);
        // A failing close, such as a delayed write error, fails the commit unless the copy already
        // failed and set *error.
        if (close(fd) != 0 && ok) {
            *error = "cannot write " + target_ + ": " + std::strerror(errno);
            ok = false;
        }
        break;
    }
    }
    Discard();
    return ok;
}
