/*
 * Loads an image file into a picture for drawing. ReadImageFile opens the path, insists on a
 * regular file and hands the stream to ReadImageStream, which picks ReadPng or ReadPbm from the
 * first bytes. The readers share ImageSizeAllowed, ClearRowPadding and NoMemoryFor. *image ends up
 * holding a picture only when the status is Ok.
 */
#include "psdraw/ImageFiles.h"

#include <psdevice.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "psdraw/SceneParser.h"

// The sides are tested first, so the product is only formed for sides within kMaxImageSide. Sides
// that both pass can still fail on area: 4096 x 4097 is 4096 pixels over kMaxImagePixels.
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
    // Rows are taken as packed high bit first, (width+7)/8 bytes apart. For width 10, used is 2
    // and 0xFF << 6 truncates to 0xC0, which keeps the last byte's two pixels.
    const unsigned char mask = static_cast<unsigned char>(0xFF << (8 - used));
    for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y) * rowBytes + rowBytes - 1] &= mask;
}

std::string NoMemoryFor(long long width, long long height) {
    return "not enough memory for a " + std::to_string(width) + " x " + std::to_string(height) +
           " pixel image";
}

ImageStatus ReadImageFile(const std::string& path, std::unique_ptr<IImg>* image,
                          std::string* error) {
    // Opened without blocking, so that a FIFO with no writer cannot hold
    // psdraw; anything but a regular file is then refused.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        *error = std::strerror(errno);
        if (fd >= 0) close(fd);
        return ImageStatus::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = S_ISDIR(st.st_mode) ? "it is a folder" : "not a regular file";
        close(fd);
        return ImageStatus::Unreadable;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the FILE owns fd and the fclose below closes it; on failure fd is still open.
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        *error = std::strerror(errno);
        close(fd);
        return ImageStatus::Unreadable;
    }
    const ImageStatus status = ReadImageStream(file, image, error);
    std::fclose(file);
    return status;
}

ImageStatus ReadImageStream(FILE* file, std::unique_ptr<IImg>* image, std::string* error) {
    image->reset();
    unsigned char signature[8] = {};
    const size_t got = std::fread(signature, 1, sizeof signature, file);
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ImageStatus status = ImageStatus::Unreadable;
    try {
        // Fewer than eight bytes can still be a PBM, since only its two-byte magic is needed.
        if (got == 8 && std::memcmp(signature, kPng, 8) == 0) {
            status = ReadPng(file, image, error);
        } else if (got >= 2 && signature[0] == 'P' &&
                   (signature[1] == '1' || signature[1] == '4')) {
            // fread took up to eight bytes that may belong to the PBM header. Going back to offset
            // 2 needs a seekable stream that began at the file's start.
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
    // A reader that fails after storing a picture still leaves *image empty.
    if (status != ImageStatus::Ok) image->reset();
    return status;
}
