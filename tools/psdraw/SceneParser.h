// Reads a scene from its text. Works on a string in memory and reports the
// first fault as "NAME:LINE: what is wrong"; it never exits or reads files.
#ifndef PSDRAW_SCENEPARSER_H
#define PSDRAW_SCENEPARSER_H

#include <string>

#include "psdraw/Scene.h"

// Limits that keep every value well inside the number ranges of the device
// and of the interpreters that read its documents, and images to a size that
// fits in memory. Coordinates, radii and text heights stay within
// kMaxReachMm of the origin on the page (40000 pixels at 0.25 mm a pixel),
// and within kMaxCoordinate pixels at any pixel size; so do the window and
// a custom paper's sides.
const int kMaxCoordinate = 1000000;
const double kMaxReachMm = 10000.0;
const int kMaxImageSide = 16384;

// Parses text, named name in messages, into *out. False, with the message in
// *error, at the first line that is wrong.
bool ParseScene(const std::string& text, const std::string& name, Scene* out, std::string* error);

#endif
