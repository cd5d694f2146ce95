// Which byte a 16-bit character of a text run is written as, and the font
// that shows the bytes above 127: Courier re-encoded with the Latin-1
// characters at 0xA0-0xFF and the Windows-1252 punctuation, currency and
// letters at 0x80-0x9F. Runs of ASCII keep the standard Courier.
#ifndef PSDEVICE_POSTSCRIPT_TEXTENCODING_H
#define PSDEVICE_POSTSCRIPT_TEXTENCODING_H

namespace pstext {

struct EncodedChar {
    unsigned char byte;
    bool needsLatinFont; // the byte is above 127: only the re-encoded font shows it
};

// ASCII and the C0 controls are their own byte, in the standard font; the
// Latin-1 and Windows-1252 characters are their byte in the re-encoded font;
// any other character (the C1 controls, everything else above U+00FF) is "?".
EncodedChar Encode(unsigned short character);

// The re-encoded font's name, and the glyph name at each byte from 0x80 to
// 0xFF (".notdef" where Windows-1252 leaves a code unused).
extern const char* const kLatinFontName;
const char* GlyphName(unsigned char byte);

// The PostScript text that defines the re-encoded font; written once per
// document, before the first run that needs it.
const char* LatinFontDefinition();

} // namespace pstext

#endif
