// The PNG preview of a document, rendered by Ghostscript.
#ifndef PSDRAW_PREVIEW_H
#define PSDRAW_PREVIEW_H

#include <string>

// The full name of an executable program found on PATH; empty when none.
std::string FindProgram(const std::string& name);

// The bounding box that the trailer of the EPS document at eps states:
// llx, lly, urx, ury in points. False when it states none.
bool ReadBoundingBox(const std::string& eps, int box[4]);

// Renders the EPS document at eps, called shown in messages, into the PNG
// file png at dpi with the Ghostscript program gs, cropped to the bounding
// box. Ghostscript's own messages go to standard error. False, with the
// reason in *error.
bool RenderPreview(const std::string& gs, const std::string& eps, const std::string& shown,
                   const std::string& png, int dpi, std::string* error);

#endif
