// The text encoding: which byte each character is written as and whether it
// needs the re-encoded font; and that font, which must show each byte as the
// glyph its name gives (Ghostscript, pixel for pixel).
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "postscript/TextEncoding.h"
#include "support/Ghostscript.h"

namespace {
// One expected result: a 16-bit character, the byte Encode must give it, and whether that byte
// needs the re-encoded font.
struct EncodingCase {
    unsigned short character;
    unsigned char byte;
    bool latin;
};

// ASCII keeps its own byte without the re-encoded font, even for controls such as 0x01, newline
// and 0x7F. 0xA0 to 0xFF keep their own code as the byte but need the font. The Windows-1252
// extras land in 0x80 to 0x9F with the font. Everything else becomes '?' with no font.
TEST(TextEncoding, CharactersBecomeTheirBytes) {
    const EncodingCase cases[] = {
        {'A', 'A', false},     {'(', '(', false},       {0x0001, 0x01, false},
        {'\n', '\n', false},   {0x007F, 0x7F, false},   {0x00A0, 0xA0, true},
        {0x00E9, 0xE9, true},  {0x00BD, 0xBD, true},    {0x00FF, 0xFF, true},
        {0x20AC, 0x80, true},  {0x201A, 0x82, true},    {0x0192, 0x83, true},
        {0x2026, 0x85, true},  {0x2030, 0x89, true},    {0x0152, 0x8C, true},
        {0x017D, 0x8E, true},  {0x2018, 0x91, true},    {0x201D, 0x94, true},
        {0x2022, 0x95, true},  {0x2014, 0x97, true},    {0x2122, 0x99, true},
        {0x0178, 0x9F, true},
        // Characters no byte shows: the C1 controls, and all else beyond.
        {0x0080, '?', false},  {0x009F, '?', false},    {0x0100, '?', false},
        {0x0141, '?', false},  {0x03A9, '?', false},    {0xFFFF, '?', false},
    };
    for (const EncodingCase& c : cases) {
        const pstext::EncodedChar e = pstext::Encode(c.character);
        EXPECT_EQ(e.byte, c.byte) << "U+" << std::hex << c.character;
        EXPECT_EQ(e.needsLatinFont, c.latin) << "U+" << std::hex << c.character;
    }
}

TEST(TextEncoding, EveryHighByteIsReachedByOneCharacter) {
    // The 27 Windows-1252 characters and the 96 Latin-1 ones, no more.
    int reached[256] = {};
    int count = 0;
    // The counter is unsigned rather than unsigned short: a 16-bit counter would wrap from 0xFFFF
    // to 0, and the loop would never end.
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        const pstext::EncodedChar e = pstext::Encode(static_cast<unsigned short>(c));
        if (!e.needsLatinFont) continue;
        ++count;
        ++reached[e.byte];
        // Each byte that selects the re-encoded font must have a real glyph name there, not the
        // .notdef placeholder.
        EXPECT_STRNE(pstext::GlyphName(e.byte), ".notdef") << "U+" << std::hex << c;
    }
    // 123 characters in all need the font: 27 from Windows-1252 plus 96 from 0xA0 to 0xFF.
    EXPECT_EQ(count, 27 + 96);
    // No two characters share a high byte, so every such byte maps back to exactly one character.
    for (int b = 0x80; b <= 0xFF; ++b) EXPECT_LE(reached[b], 1) << "byte " << b;
}

// The glyph each character is, by its standard glyph name: the reference
// the re-encoded font is held to.
struct Named {
    // Looked up through Encode, never written as a byte directly.
    unsigned short character;
    // A glyph name that Courier is expected to hold; glyphshow looks it up by this name.
    const char* name;
};
// The 27 Windows-1252 characters come first, then 0xA0 to 0xFF in order; the entries' order fixes
// their cells on the page.
const Named kReference[] = {
    {0x20AC, "Euro"}, {0x201A, "quotesinglbase"}, {0x0192, "florin"},
    {0x201E, "quotedblbase"}, {0x2026, "ellipsis"}, {0x2020, "dagger"},
    {0x2021, "daggerdbl"}, {0x02C6, "circumflex"}, {0x2030, "perthousand"},
    {0x0160, "Scaron"}, {0x2039, "guilsinglleft"}, {0x0152, "OE"}, {0x017D, "Zcaron"},
    {0x2018, "quoteleft"}, {0x2019, "quoteright"}, {0x201C, "quotedblleft"},
    {0x201D, "quotedblright"}, {0x2022, "bullet"}, {0x2013, "endash"}, {0x2014, "emdash"},
    {0x02DC, "tilde"}, {0x2122, "trademark"}, {0x0161, "scaron"}, {0x203A, "guilsinglright"},
    {0x0153, "oe"}, {0x017E, "zcaron"}, {0x0178, "Ydieresis"},
    {0x00A0, "space"}, {0x00A1, "exclamdown"}, {0x00A2, "cent"}, {0x00A3, "sterling"},
    {0x00A4, "currency"}, {0x00A5, "yen"}, {0x00A6, "brokenbar"}, {0x00A7, "section"},
    {0x00A8, "dieresis"}, {0x00A9, "copyright"}, {0x00AA, "ordfeminine"},
    {0x00AB, "guillemotleft"}, {0x00AC, "logicalnot"}, {0x00AD, "hyphen"},
    {0x00AE, "registered"}, {0x00AF, "macron"}, {0x00B0, "degree"}, {0x00B1, "plusminus"},
    {0x00B2, "twosuperior"}, {0x00B3, "threesuperior"}, {0x00B4, "acute"}, {0x00B5, "mu"},
    {0x00B6, "paragraph"}, {0x00B7, "periodcentered"}, {0x00B8, "cedilla"},
    {0x00B9, "onesuperior"}, {0x00BA, "ordmasculine"}, {0x00BB, "guillemotright"},
    {0x00BC, "onequarter"}, {0x00BD, "onehalf"}, {0x00BE, "threequarters"},
    {0x00BF, "questiondown"}, {0x00C0, "Agrave"}, {0x00C1, "Aacute"},
    {0x00C2, "Acircumflex"}, {0x00C3, "Atilde"}, {0x00C4, "Adieresis"}, {0x00C5, "Aring"},
    {0x00C6, "AE"}, {0x00C7, "Ccedilla"}, {0x00C8, "Egrave"}, {0x00C9, "Eacute"},
    {0x00CA, "Ecircumflex"}, {0x00CB, "Edieresis"}, {0x00CC, "Igrave"}, {0x00CD, "Iacute"},
    {0x00CE, "Icircumflex"}, {0x00CF, "Idieresis"}, {0x00D0, "Eth"}, {0x00D1, "Ntilde"},
    {0x00D2, "Ograve"}, {0x00D3, "Oacute"}, {0x00D4, "Ocircumflex"}, {0x00D5, "Otilde"},
    {0x00D6, "Odieresis"}, {0x00D7, "multiply"}, {0x00D8, "Oslash"}, {0x00D9, "Ugrave"},
    {0x00DA, "Uacute"}, {0x00DB, "Ucircumflex"}, {0x00DC, "Udieresis"}, {0x00DD, "Yacute"},
    {0x00DE, "Thorn"}, {0x00DF, "germandbls"}, {0x00E0, "agrave"}, {0x00E1, "aacute"},
    {0x00E2, "acircumflex"}, {0x00E3, "atilde"}, {0x00E4, "adieresis"}, {0x00E5, "aring"},
    {0x00E6, "ae"}, {0x00E7, "ccedilla"}, {0x00E8, "egrave"}, {0x00E9, "eacute"},
    {0x00EA, "ecircumflex"}, {0x00EB, "edieresis"}, {0x00EC, "igrave"}, {0x00ED, "iacute"},
    {0x00EE, "icircumflex"}, {0x00EF, "idieresis"}, {0x00F0, "eth"}, {0x00F1, "ntilde"},
    {0x00F2, "ograve"}, {0x00F3, "oacute"}, {0x00F4, "ocircumflex"}, {0x00F5, "otilde"},
    {0x00F6, "odieresis"}, {0x00F7, "divide"}, {0x00F8, "oslash"}, {0x00F9, "ugrave"},
    {0x00FA, "uacute"}, {0x00FB, "ucircumflex"}, {0x00FC, "udieresis"}, {0x00FD, "yacute"},
    {0x00FE, "thorn"}, {0x00FF, "ydieresis"},
};
// Derived from the table itself, 123 entries; the rendering test asserts that count.
const int kCells = sizeof kReference / sizeof kReference[0];

// A page with one cell a character: either its byte shown through the
// re-encoded font, or its glyph shown by name from Courier.
std::string GlyphPage(bool byName) {
    std::ostringstream page;
    // Both pages carry the font definition, so they differ only in the font chosen and in how each
    // cell is shown.
    page << "%!PS\n" << pstext::LatinFontDefinition();
    page << "/" << (byName ? "Courier" : pstext::kLatinFontName)
         << " findfont 30 scalefont setfont\n";
    for (int cell = 0; cell < kCells; ++cell) {
        // 16 cells to a row, 35 points apart, with rows 60 points apart going down from y=740.
        // Cell 17 starts at 55 680, and the 123rd cell falls on the eighth row at y=320.
        page << 20 + (cell % 16) * 35 << " " << 740 - (cell / 16) * 60 << " moveto ";
        if (byName) {
            page << "/" << kReference[cell].name << " glyphshow\n";
        } else {
            char hex[8];
            // Written as a hex string, so any byte, even a parenthesis, backslash or control,
            // reaches show without escaping; "<ff>" and its terminator fit in hex[8].
            std::snprintf(hex, sizeof hex, "<%02x>", pstext::Encode(kReference[cell].character).byte);
            page << hex << " show\n";
        }
    }
    page << "showpage\n";
    return page.str();
}

TEST(TextEncoding, ReencodedFontShowsTheNamedGlyphs) {
    REQUIRE_GHOSTSCRIPT();
    // Ties the table to the exhaustive count, so every character that needs the font gets its
    // glyph checked.
    ASSERT_EQ(kCells, 27 + 96);
    Picture shown, named;
    // Both pages are rendered at the same resolution, so a point maps to the same pixel in each.
    ASSERT_TRUE(RenderDocument(GlyphPage(false), 72, &shown));
    ASSERT_TRUE(RenderDocument(GlyphPage(true), 72, &named));
    // Equal sizes are needed for AtPoint to compare the same place in both pictures.
    ASSERT_EQ(shown.width, named.width);
    ASSERT_EQ(shown.height, named.height);
    for (int cell = 0; cell < kCells; ++cell) {
        const char* name = kReference[cell].name;
        // The sampled box starts 2 points left of the cell's origin and 12 below its baseline, and
        // spans 30 by 40. Cell 0 covers x 18 to 48 and y 728 to 768, which stays clear of the next
        // cell 35 points on.
        const double x0 = 20 + (cell % 16) * 35 - 2, y0 = 740 - (cell / 16) * 60 - 12;
        int differ = 0, inked = 0;
        for (double y = y0; y < y0 + 40; y += 1) {
            for (double x = x0; x < x0 + 30; x += 1) {
                // Any pixel that differs means the byte shows another glyph, or the same one
                // placed differently.
                if (!(shown.AtPoint(x, y) == named.AtPoint(x, y))) ++differ;
                // A glyph Courier lacks renders blank on both pages and would pass the comparison;
                // counting ink in the named picture catches that.
                if (!(named.AtPoint(x, y) == Rgb8{255, 255, 255})) ++inked;
            }
        }
        EXPECT_EQ(differ, 0) << "U+" << std::hex << kReference[cell].character << " (" << name << ")";
        // Only the space shows nothing; any other blank is a glyph Courier lacks.
        if (std::string(name) != "space") {
            EXPECT_GT(inked, 0) << name << " shows nothing";
        }
    }
}
} // namespace
