// One scene drawn into one document: the device is created, given the
// scene's profile, connected to a file or a pipe, played to and closed.
#ifndef PSDRAW_SCENEDOCUMENT_H
#define PSDRAW_SCENEDOCUMENT_H

#include <string>

#include "psdraw/Scene.h"

struct DocumentOutput {
    std::string name; // a file name, or the command to pipe into
    bool pipe = false;
};

// Draws the scene, whose images must be read already. False, with the
// reason in *error, when the output cannot be opened or a write failed (for
// a pipe: also when the command did not exit with 0).
bool DrawScene(const Scene& scene, const DocumentOutput& output, std::string* error);

#endif
