// The text encoding: characters to bytes, and the re-encoded Courier.
#include "postscript/TextEncoding.h"

#include <string>

namespace pstext {

// The same name is written both where the definition registers the font and in each SCF line that
// selects it, so the two always match.
const char* const kLatinFontName = "CourierLatin";

namespace {
// Glyph names for the bytes 0x80 to 0xFF.
const char* const kHighNames[128] = {
    // 0x80
    "Euro", ".notdef", "quotesinglbase", "florin", "quotedblbase", "ellipsis", "dagger",
    "daggerdbl", "circumflex", "perthousand", "Scaron", "guilsinglleft", "OE", ".notdef",
    "Zcaron", ".notdef",
    // 0x90
    ".notdef", "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash",
    "emdash", "tilde", "trademark", "scaron", "guilsinglright", "oe", ".notdef", "zcaron",
    "Ydieresis",
    // 0xA0
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered",
    "macron",
    // 0xB0
    "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph",
    "periodcentered", "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter",
    "onehalf", "threequarters", "questiondown",
    // 0xC0
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla",
    "Egrave", "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex",
    "Idieresis",
    // 0xD0
    "Eth", "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply",
    "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn", "germandbls",
    // 0xE0
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla",
    "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex",
    "idieresis",
    // 0xF0
    "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis", "divide",
    "oslash", "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis"};

// The characters Windows-1252 places at 0x80 to 0x9F; 0 where it has none.
const unsigned short kWindows1252[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The 128 names are copied into the encoding array from index 128 by putinterval, so the name at
// position i of kHighNames lands at byte 0x80 + i.
std::string BuildDefinition() {
    // A copy of Courier whose encoding is the standard one below 128 (so the
    // ASCII characters of a run look as in the standard font) and ours above.
    std::string text = "%Courier with Latin-1 and Windows-1252 characters\n"
                       "/Courier findfont dup length dict begin\n"
                       "  {1 index /FID ne {def} {pop pop} ifelse} forall\n"
                       "  /Encoding StandardEncoding 256 array copy def\n"
                       "  Encoding 128 [\n";
    // Sixteen rows of eight names cover all 128 entries exactly; row 3, column 5 writes name 29,
    // which is byte 0x9D.
    for (int row = 0; row < 16; ++row) {
        text += "   ";
        for (int i = 0; i < 8; ++i) {
            text += " /";
            text += kHighNames[row * 8 + i];
        }
        text += "\n";
    }
    // After end, currentdict's copy stays on the stack for definefont.
    text += "  ] putinterval\n"
            "  currentdict\n"
            "end\n/";
    // The stack is then dictionary, name; exch puts the name below it as definefont expects, and
    // pop drops the returned font.
    text += kLatinFontName;
    text += " exch definefont pop\n";
    return text;
}
} // namespace

EncodedChar Encode(unsigned short character) {
    // The C0 controls pass through unchanged here, so EscapeByte must handle 0, CR and LF itself.
    if (character < 0x80) return EncodedChar{static_cast<unsigned char>(character), false};
    // Latin-1 and the encoding array agree from 0xA0 to 0xFF, so these characters are their own
    // byte.
    if (character >= 0xA0 && character <= 0xFF)
        return EncodedChar{static_cast<unsigned char>(character), true};
    // U+20AC is found at index 0 and becomes byte 0x80; U+2014 is found at index 23 and becomes
    // 0x97.
    for (int i = 0; i < 32; ++i)
        if (kWindows1252[i] != 0 && kWindows1252[i] == character)
            return EncodedChar{static_cast<unsigned char>(0x80 + i), true};
    // The C1 controls U+0080 to U+009F appear nowhere in the table, so they end here with the
    // other unmapped characters.
    return EncodedChar{'?', false};
}

const char* GlyphName(unsigned char byte) {
    // Bytes below 0x80 get ".notdef", not their standard-encoding names.
    return byte >= 0x80 ? kHighNames[byte - 0x80] : ".notdef";
}

const char* LatinFontDefinition() {
    // A function-local static is built on the first call only, so the returned pointer stays valid
    // for the rest of the program.
    static const std::string definition = BuildDefinition();
    return definition.c_str();
}

} // namespace pstext
