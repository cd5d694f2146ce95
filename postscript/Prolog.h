// The document's header and prolog text; the hatch patterns' definitions
// come from their table (HatchPatterns.h).
#ifndef PSDEVICE_POSTSCRIPT_PROLOG_H
#define PSDEVICE_POSTSCRIPT_PROLOG_H

namespace psprolog {
// Header comments and the fixed prolog lines up to the raster definitions.
extern const char* const kHeaderLines[];
// From "/bwproc {" to the end of the colorimage fallback.
extern const char* const kColorImageBlock;
// From "/ellipse {" to the empty line after its "} def".
extern const char* const kEllipseBlock;
// "%%EndProlog" to "%%BeginSetup".
extern const char* const kTrailerLines[];
} // namespace psprolog

#endif
