// One scene drawn into one document: the device is created, given the
// scene's profile, connected to a file or a pipe, played to and closed.
#ifndef PSDRAW_SCENEDOCUMENT_H
#define PSDRAW_SCENEDOCUMENT_H

#include <functional>
#include <string>

#include "psdraw/Scene.h"

class ImageCache;
class SceneParser;

struct DocumentOutput {
    DocumentOutput() = default;
    DocumentOutput(const std::string& name, bool pipe) : name(name), pipe(pipe) {}

    std::string name; // a file name, or the command to pipe into
    bool pipe = false;
    std::string shown; // the output's name in messages, when not name
    bool page = false; // a page on a sheet, whatever the scene asks for
};

enum class DrawResult {
    Done,
    BadScene,    // a fault in the scene, or an image beyond the limits; the message names the line
    BadOptions,  // the profile check refused the scene
    ImageFailed, // an image could not be read; the message names the line
    FileFailed   // the scene or the output could not be read or written
};

// Called once the document commands are read, before the device is
// connected: false, with the reason in *error, stops the drawing before
// anything is written (BadOptions).
using ProfileCheck = std::function<bool(const SceneProfile&, std::string* error)>;

// Draws a scene held in memory; images are drawn where the commands carry
// them. False, with the reason in *error, when the output cannot be opened
// or a write failed (for a pipe: also when the command did not exit with 0).
bool DrawScene(const Scene& scene, const DocumentOutput& output, std::string* error);

// Draws the scene as parser reads it: each command is read, checked and
// played before the next is read, so memory stays flat however long the
// scene. The device is connected at the first attribute or drawing command,
// once the document commands before it are known. Images are read through
// images. A fault met on the way stops the drawing, which is then closed
// as it is: the caller discards the output.
DrawResult DrawSceneAsRead(SceneParser* parser, ImageCache* images, const DocumentOutput& output,
                           const ProfileCheck& check, std::string* error);

// Reads the scene and its images to the end without drawing anything, so
// that every fault is known before an output that cannot be taken back
// (a pipe) is written to.
DrawResult CheckScene(SceneParser* parser, ImageCache* images, std::string* error);

#endif
