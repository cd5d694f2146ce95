// Images from files: PNG (colour, grey, with or without alpha) becomes a
// 32-bit image, a 1-bit PNG or a PBM (P1, P4) a 1-bit image.
#ifndef PSDRAW_IMAGEFILES_H
#define PSDRAW_IMAGEFILES_H

#include <cstdio>
#include <memory>
#include <string>

#include "psdraw/Scene.h"

class IImg;

// The most pixels an image file may hold; each side is at most
// kMaxImageSide (SceneParser.h).
const long long kMaxImagePixels = 16777216;

enum class ImageStatus { Ok, Unreadable, TooLarge };

// Reads the PNG or PBM file at path. On failure *error says why.
ImageStatus ReadImageFile(const std::string& path, std::unique_ptr<IImg>* image,
                          std::string* error);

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

// Reads the image of every image command of the scene, finding relative
// file names in baseDir. On failure *error names the scene line.
ImageStatus LoadSceneImages(Scene* scene, const std::string& baseDir, std::string* error);

#endif
