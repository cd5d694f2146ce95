#include "psdraw/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

OutputFile::~OutputFile() {
    if (!temporary_.empty()) std::remove(temporary_.c_str());
}

bool OutputFile::Create(const std::string& target, std::string* error) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty()) {
        *error = "cannot write " + target + ": it names a folder";
        return false;
    }
    std::string name = folder + "." + base + ".XXXXXX";
    const int fd = mkstemp(&name[0]);
    if (fd < 0) {
        *error = "cannot write " + target + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; the output gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    target_ = target;
    temporary_ = name;
    return true;
}

bool OutputFile::Commit(std::string* error) {
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        *error = "cannot write " + target_ + ": " + std::strerror(errno);
        return false;
    }
    temporary_.clear();
    return true;
}
