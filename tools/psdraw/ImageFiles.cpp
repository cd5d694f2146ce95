#include "psdraw/ImageFiles.h"

#include <psdevice.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <new>

#include "psdraw/SceneParser.h"

bool ImageSizeAllowed(long long width, long long height, std::string* error) {
    if (width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
        width * height <= kMaxImagePixels)
        return true;
    *error = "the image is " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels; at most " + std::to_string(kMaxImageSide) + " a side and " +
             std::to_string(kMaxImagePixels) + " in all are drawn";
    return false;
}

void ClearRowPadding(unsigned char* rows, int width, int height) {
    const int used = width % 8;
    if (used == 0 || !rows) return;
    const int rowBytes = (width + 7) / 8;
    const unsigned char mask = static_cast<unsigned char>(0xFF << (8 - used));
    for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y) * rowBytes + rowBytes - 1] &= mask;
}

ImageStatus ReadImageFile(const std::string& path, std::unique_ptr<IImg>* image,
                          std::string* error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        *error = std::strerror(errno);
        return ImageStatus::Unreadable;
    }
    unsigned char signature[8] = {};
    const size_t got = std::fread(signature, 1, sizeof signature, file);
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ImageStatus status = ImageStatus::Unreadable;
    try {
        if (got == 8 && std::memcmp(signature, kPng, 8) == 0) {
            status = ReadPng(file, image, error);
        } else if (got >= 2 && signature[0] == 'P' &&
                   (signature[1] == '1' || signature[1] == '4')) {
            std::fseek(file, 2, SEEK_SET);
            status = ReadPbm(file, signature[1] == '1', image, error);
        } else {
            *error = "not a PNG or PBM (P1, P4) file";
        }
    } catch (const std::bad_alloc&) {
        image->reset();
        *error = "not enough memory";
        status = ImageStatus::Unreadable;
    }
    std::fclose(file);
    return status;
}

ImageStatus LoadSceneImages(Scene* scene, const std::string& baseDir, std::string* error) {
    // An image drawn several times is read once.
    std::map<std::string, std::shared_ptr<IImg>> read;
    for (SceneCommand& command : scene->commands) {
        if (command.op != SceneOp::Image) continue;
        const std::string path =
            command.path[0] == '/' || baseDir.empty() ? command.path : baseDir + "/" + command.path;
        auto known = read.find(path);
        if (known == read.end()) {
            std::unique_ptr<IImg> image;
            std::string reason;
            const ImageStatus status = ReadImageFile(path, &image, &reason);
            if (status != ImageStatus::Ok) {
                *error = scene->name + ":" + std::to_string(command.line) + ": " +
                         (status == ImageStatus::TooLarge ? "image '" : "cannot read image '") +
                         command.path + "': " + reason;
                return status;
            }
            known = read.emplace(path, std::shared_ptr<IImg>(std::move(image))).first;
        }
        command.image = known->second;
    }
    return ImageStatus::Ok;
}
