// Text runs and the lazy font selection.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "postscript/Angles.h"
#include "postscript/PostscriptDevice.h"
#include "postscript/TextEncoding.h"

namespace {
using psangles::kDegreesPerRadian;

// Every run is shown in this font.
const char* const kFontName = "Courier";

// The most bytes one character takes in the string literal: an octal escape.
const std::size_t kMaxEscapedChar = 4;

// The run's angle in whole degrees, truncated toward zero. A NaN or infinite
// angle turns nothing; an angle beyond the int range is reduced modulo 360,
// which keeps the rotation it asks for and keeps the negation in range.
int WholeDegrees(double angle) {
    const double degrees = std::trunc(angle * kDegreesPerRadian);
    if (!std::isfinite(degrees)) return 0;
    if (std::fabs(degrees) > 2147483647.0) return static_cast<int>(std::fmod(degrees, 360.0));
    return static_cast<int>(degrees);
}

// Writes one byte into a PostScript string literal at p and returns the
// end. The delimiters and the backslash are escaped; a 0 byte is written as
// an escape so it neither ends the copy nor reaches the page raw; carriage
// return and line feed are escaped so the literal keeps its bytes (a raw
// carriage return reads as a line feed) and the show command stays on one
// line of the document; bytes above 127 are escaped so the document stays
// 7-bit text.
char* EscapeByte(char* p, unsigned char byte) {
    switch (byte) {
    case '(': case ')': case '\\':
        *p++ = '\\';
        *p++ = static_cast<char>(byte);
        break;
    case 0: case '\n': case '\r':
        *p++ = '\\';
        *p++ = static_cast<char>('0' + (byte >> 6));
        *p++ = static_cast<char>('0' + ((byte >> 3) & 7));
        *p++ = static_cast<char>('0' + (byte & 7));
        break;
    default:
        if (byte >= 0x80) {
            *p++ = '\\';
            *p++ = static_cast<char>('0' + (byte >> 6));
            *p++ = static_cast<char>('0' + ((byte >> 3) & 7));
            *p++ = static_cast<char>('0' + (byte & 7));
        } else {
            *p++ = static_cast<char>(byte);
        }
        break;
    }
    return p;
}

// The show line "(...) TX\n" of a run of count characters, on the heap; null
// when it cannot be allocated. latin tells whether a byte needs the
// re-encoded font.
std::unique_ptr<char[]> ShowLine(const unsigned short* text, std::size_t count, bool& latin) {
    const std::size_t frame = std::strlen("(") + std::strlen(") TX\n") + 1;
    if (count > (SIZE_MAX - frame) / kMaxEscapedChar) return nullptr;
    std::unique_ptr<char[]> line(new (std::nothrow) char[count * kMaxEscapedChar + frame]);
    if (!line) return nullptr;
    char* p = line.get();
    *p++ = '(';
    latin = false;
    for (std::size_t i = 0; i < count; ++i) {
        const pstext::EncodedChar c = pstext::Encode(text[i]);
        latin = latin || c.needsLatinFont;
        p = EscapeByte(p, c.byte);
    }
    std::memcpy(p, ") TX\n", std::strlen(") TX\n") + 1);
    return line;
}
} // namespace

void PostscriptDevice::Text(IntPtT* position, DevTxtT* text) {
    if (!document.PageOpen()) return;
    if (!position || !text || !text->text) return;
    // A font of size 0 cannot show anything: PostScript reports an error for
    // it, and there would be nothing to see.
    if (text->height == 0) return;

    std::size_t count = 0;
    while (text->text[count] != 0) ++count;
    // The copy is made before anything is written, so a run that cannot be
    // copied leaves no stray attribute or move lines behind.
    bool latin = false;
    const std::unique_ptr<char[]> show = ShowLine(text->text, count, latin);
    if (!show) return;

    UpdateColor(textColor);
    if (latin && !latinFontDefined) {
        // Once a document; a font definition outlives the clips' grestores.
        document.Text(pstext::LatinFontDefinition());
        latinFontDefined = true;
    }
    UpdateFont(const_cast<char*>(latin ? pstext::kLatinFontName : kFontName), text->height);
    document.MoveTo(position->x, position->y);
    const int degrees = WholeDegrees(text->angle);
    if (degrees != 0) document.Format("%d R\n", degrees);
    document.Text(show.get());
    // show leaves its end as the current point; a following arc would
    // otherwise be joined to it by a line.
    document.Text("newpath\n");
    if (degrees != 0) document.Format("%d R\n", -degrees);
    if (figure)
        ink.Add(psink::TextBox(position->x, position->y, text->height, degrees,
                               static_cast<long>(count)));
}

void PostscriptDevice::UpdateFont(char* name, int size) {
    if (!document.PageOpen() || !name) return;
    char* const font = written.currentFont;
    const std::size_t room = sizeof written.currentFont;
    bool changed = false;
    if (std::strcmp(name, font) != 0) {
        // A name longer than the record is kept cut; it then never matches,
        // so its SCF line is simply written again.
        std::strncpy(font, name, room - 1);
        font[room - 1] = '\0';
        changed = true;
    }
    if (size != written.currentFontHeight) {
        written.currentFontHeight = size;
        changed = true;
    }
    if (changed) document.Format("%ld /%s SCF\n", static_cast<long>(size), name);
}
