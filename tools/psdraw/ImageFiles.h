// Images from files: PNG (colour, grey, with or without alpha) becomes a
// 32-bit image, a 1-bit PNG or a PBM (P1, P4) a 1-bit image.
#ifndef PSDRAW_IMAGEFILES_H
#define PSDRAW_IMAGEFILES_H

#include <cstdio>
#include <memory>
#include <string>

class IImg;

// The most pixels an image file may hold; each side is at most
// kMaxImageSide (SceneParser.h).
const long long kMaxImagePixels = 16777216;

enum class ImageStatus {
    Ok,
    Unreadable, // missing, not a regular file, broken, or more than memory holds
    TooLarge    // beyond the size limits
};

// Reads the PNG or PBM file at path. Only a regular file is read: a FIFO,
// a device or a folder is refused without waiting on it. On failure *error
// says why.
ImageStatus ReadImageFile(const std::string& path, std::unique_ptr<IImg>* image,
                          std::string* error);

// Reads a PNG or PBM from an open stream, recognised by its signature.
ImageStatus ReadImageStream(FILE* file, std::unique_ptr<IImg>* image, std::string* error);

// Readers of one format each, from an open file positioned after the
// signature that ReadImageFile recognised.
ImageStatus ReadPng(FILE* file, std::unique_ptr<IImg>* image, std::string* error);
ImageStatus ReadPbm(FILE* file, bool plain, std::unique_ptr<IImg>* image, std::string* error);

// Whether an image of width x height pixels is within the limits; if not,
// *error says so.
bool ImageSizeAllowed(long long width, long long height, std::string* error);

// Clears the bits of each row beyond the picture's width, which the device
// would otherwise paint.
void ClearRowPadding(unsigned char* rows, int width, int height);

// The message for a picture whose storage could not be allocated.
std::string NoMemoryFor(long long width, long long height);

#endif
