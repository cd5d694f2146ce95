// Reads a scene one command at a time and reports the first fault as
// "NAME:LINE: what is wrong"; it never exits, and reads no image files.
#ifndef PSDRAW_SCENEPARSER_H
#define PSDRAW_SCENEPARSER_H

#include <string>
#include <vector>

#include "psdraw/Scene.h"
#include "psdraw/SceneInput.h"
#include "psdraw/SceneLexer.h"

// Limits that keep every value well inside the number ranges of the device
// and of the interpreters that read its documents, and images to a size that
// fits in memory. Coordinates, radii and text heights stay within
// kMaxReachMm of the origin on the page (40000 pixels at 0.25 mm a pixel),
// and within kMaxCoordinate pixels at any pixel size; so do the window and
// a custom paper's sides.
const int kMaxCoordinate = 1000000;
const double kMaxReachMm = 10000.0;
const int kMaxImageSide = 16384;

enum class ParseStep {
    Command,    // *command holds the next attribute or drawing command
    End,        // the scene is complete
    BadScene,   // a fault in the scene; *error names its line
    ReadFailed  // the scene could not be read; *error says why
};

class SceneParser {
public:
    // Reads from input, which outlives the parser; name is the scene's name
    // in messages.
    SceneParser(SceneInput* input, const std::string& name);

    // Reads up to the next attribute or drawing command. The document
    // commands met on the way shape Profile(), which is final once a command
    // or the end has been returned. The command's vectors are reused, so a
    // caller that passes the same object each time keeps memory flat.
    ParseStep Next(SceneCommand* command, std::string* error);

    const SceneProfile& Profile() const { return profile_; }
    const std::string& Name() const { return name_; }

private:
    // Names the line in the message.
    ParseStep Bad(const std::string& message, std::string* error) const;

    SceneInput* input_;
    std::string name_;
    SceneProfile profile_;
    std::string line_;
    std::vector<SceneToken> tokens_;
    int lineNumber_ = 0;
    int profileLine_ = 0; // the last line that shaped the window
    bool drawing_ = false; // a command has been returned
    int limit_ = 0;        // the coordinate limit, known at the first command
    int openClips_ = 0;
    int openLevels_ = 0;
};

// Parses a whole scene held in text, named name in messages, into *out.
// False, with the message in *error, at the first line that is wrong.
bool ParseScene(const std::string& text, const std::string& name, Scene* out, std::string* error);

#endif
