#include "psdraw/ImageCache.h"

#include <psdevice.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {
std::size_t StorageBytes(const IImg& image) {
    const auto* base = dynamic_cast<const CImgBase*>(&image);
    if (!base) return 0;
    return static_cast<std::size_t>(base->GetBytesPerRow()) *
           static_cast<std::size_t>(base->GetHeight());
}

// A bitmap drawn at another size than its own keeps the resampled picture
// for as long as it lives: at most a bitmap of the command's box.
std::size_t CopyBytes(const IImg& image, const SceneCommand& command) {
    if (image.GetBitsPerPixel() != 1 || command.imageWidth == 0) return 0;
    if (command.imageWidth == image.GetMaxX() + 1 && command.imageHeight == image.GetMaxY() + 1)
        return 0;
    return (static_cast<std::size_t>(command.imageWidth) + 7) / 8 *
           static_cast<std::size_t>(command.imageHeight);
}
} // namespace

ImageStatus ImageCache::Load(const std::string& sceneName, SceneCommand* command,
                             std::string* error) {
    const std::string& written = command->path;
    const std::string path =
        written[0] == '/' || folder_.empty() ? written : folder_ + "/" + written;
    auto fail = [&](ImageStatus status, const std::string& reason) {
        *error = sceneName + ":" + std::to_string(command->line) + ": " +
                 (status == ImageStatus::TooLarge ? "image '" : "cannot read image '") + written +
                 "': " + reason;
        return status;
    };

    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        const auto known = byFile_.find({st.st_dev, st.st_ino});
        if (known != byFile_.end()) {
            const auto it = known->second;
            entries_.splice(entries_.begin(), entries_, it);
            command->image = it->image;
            const std::size_t copy = CopyBytes(*it->image, *command);
            it->bytes += copy;
            bytes_ += copy;
            Trim();
            return ImageStatus::Ok;
        }
    }

    std::unique_ptr<IImg> read;
    std::string reason;
    const ImageStatus status = ReadImageFile(path, &read, &reason);
    if (status != ImageStatus::Ok) return fail(status, reason);
    // The file read is the one looked up, unless it was replaced meanwhile:
    // it is then known by what it is now.
    if (stat(path.c_str(), &st) != 0) return fail(ImageStatus::Unreadable, std::strerror(errno));
    std::shared_ptr<IImg> image(std::move(read));
    const std::size_t bytes = StorageBytes(*image) + CopyBytes(*image, *command);
    const auto stale = byFile_.find({st.st_dev, st.st_ino});
    if (stale != byFile_.end()) {
        bytes_ -= stale->second->bytes;
        entries_.erase(stale->second);
        byFile_.erase(stale);
    }
    entries_.push_front(Entry{st.st_dev, st.st_ino, image, bytes});
    byFile_[{st.st_dev, st.st_ino}] = entries_.begin();
    bytes_ += bytes;
    command->image = std::move(image);
    Trim();
    return ImageStatus::Ok;
}

void ImageCache::Trim() {
    // The command being drawn holds its own image; letting the cache's
    // reference go frees it once drawn.
    while (bytes_ > budget_ && !entries_.empty()) {
        bytes_ -= entries_.back().bytes;
        byFile_.erase({entries_.back().device, entries_.back().inode});
        entries_.pop_back();
    }
}
