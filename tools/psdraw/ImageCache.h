// The decoded images of a scene, kept for the commands that draw them
// again. They are known by the file's identity (device and inode), so names
// that differ but reach the same file share one copy. Together they are held
// to a memory budget: beyond it the images drawn least recently are let go,
// and read again should they be drawn again.
#ifndef PSDRAW_IMAGECACHE_H
#define PSDRAW_IMAGECACHE_H

#include <sys/types.h>

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "psdraw/ImageFiles.h"
#include "psdraw/Scene.h"

const std::size_t kImageMemoryBudget = std::size_t(1) << 30;

class ImageCache {
public:
    // Relative file names are found in folder ("" for the current one).
    explicit ImageCache(const std::string& folder, std::size_t budget = kImageMemoryBudget)
        : folder_(folder), budget_(budget) {}

    // Sets command.image to the image its file holds. On failure *error
    // names the scene and the command's line.
    ImageStatus Load(const std::string& sceneName, SceneCommand* command, std::string* error);

    // The memory the kept images take, as counted against the budget.
    std::size_t Bytes() const { return bytes_; }
    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        dev_t device;
        ino_t inode;
        std::shared_ptr<IImg> image;
        std::size_t bytes;
    };
    void Trim();

    std::string folder_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::list<Entry> entries_; // the image drawn last first
    std::map<std::pair<dev_t, ino_t>, std::list<Entry>::iterator> byFile_;
};

#endif
