// Reads a scene from its text. Works on a string in memory and reports the
// first fault as "NAME:LINE: what is wrong"; it never exits or reads files.
#ifndef PSDRAW_SCENEPARSER_H
#define PSDRAW_SCENEPARSER_H

#include <string>

#include "psdraw/Scene.h"

// Limits that keep every value the device computes with well inside its
// number ranges, and images to a size that fits in memory.
const int kMaxCoordinate = 1000000;
const int kMaxImageSide = 16384;

// Parses text, named name in messages, into *out. False, with the message in
// *error, at the first line that is wrong.
bool ParseScene(const std::string& text, const std::string& name, Scene* out, std::string* error);

#endif
