// What must never reach a page, checked without an interpreter: the header
// (a page's or a figure's) and the end of file, numbers PostScript cannot
// read ("nan", "inf", reals beyond its range), strings and procedure bodies
// left open, gsave / grestore lines that do not pair up, and encoded image
// data that never end (their text itself is the filters' to read). The fuzz target runs it on every
// document; Ghostscript, in the replay test, judges the rest.
#ifndef PSDEVICE_FUZZ_DOCUMENTCHECK_H
#define PSDEVICE_FUZZ_DOCUMENTCHECK_H

#include <string>

namespace devicecalls {

// Empty when the document passes; otherwise what is wrong, and on which line.
std::string CheckDocument(const std::string& text);

// The same for the document in the file at path.
std::string CheckDocumentFile(const std::string& path);

// A path for this process's scratch files: under TMPDIR (or /tmp), named
// after name and the process, so runs side by side never share one.
std::string ScratchPath(const std::string& name);

} // namespace devicecalls

#endif
