/*
 * Splits a scene line into words and quoted strings, reads whole and real numbers with
 * std::from_chars, which ignores the locale, and turns UTF-8 text into the 16-bit, 0-ended run the
 * device draws. LineTokens hands out one token per call from a line it refers to, and stops at a #
 * that lies outside a string. ReadWhole falls back on ReadReal only to tell a number that is not
 * whole from something that is not a number at all. DecodeTextRun checks each character both as
 * UTF-8 and against what pstext::Encode reports it can show.
 */
#include "psdraw/SceneLexer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "postscript/TextEncoding.h"

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// The text of a number without a leading '+', which from_chars does not take.
const char* NumberStart(const std::string& text) {
    const char* p = text.c_str();
    // "+5" reads as "5". "+-5" and "++5" keep their '+', where from_chars stops, so they are
    // refused.
    if (*p == '+' && p[1] != '-' && p[1] != '+') ++p;
    return p;
}

// Reads the quoted string that starts at line[*i] (the opening quote) and
// leaves *i after the closing quote.
bool ReadQuoted(const std::string& line, size_t* i, std::string* out, std::string* error) {
    for (size_t p = *i + 1; p < line.size(); ++p) {
        const char c = line[p];
        if (c == '"') {
            *i = p + 1;
            return true;
        }
        if (c == '\\') {
            if (p + 1 < line.size() && (line[p + 1] == '"' || line[p + 1] == '\\')) {
                out->push_back(line[++p]);
                continue;
            }
            *error = p + 1 < line.size()
                         ? std::string("unknown escape '\\") + line[p + 1] + "' in a string"
                         : std::string("unterminated string");
            return false;
        }
        out->push_back(c);
    }
    *error = "unterminated string";
    return false;
}
} // namespace

bool LineTokens::Next(SceneToken* token, std::string* error) {
    const std::string& line = line_;
    std::size_t& i = i_;
    while (i < line.size() && IsSpace(line[i])) ++i;
    // At a comment or at the end of the line, i moves to the end, so every later call also returns
    // false. *error is not touched on this path.
    if (i >= line.size() || line[i] == '#') {
        i = line.size();
        return false;
    }
    token->text.clear();
    token->quoted = line[i] == '"';
    if (token->quoted) {
        if (!ReadQuoted(line, &i, &token->text, error)) return false;
        // A closing quote must be followed by a space, a '#' or the end of the line, so "a"b is
        // refused.
        if (i < line.size() && !IsSpace(line[i]) && line[i] != '#') {
            *error = "a string must be followed by a space";
            return false;
        }
        return true;
    }
    while (i < line.size() && !IsSpace(line[i]) && line[i] != '#') {
        // A quote inside a word, as in ab"c, is refused rather than split off.
        if (line[i] == '"') {
            *error = "a string must start a word: '" + token->text + "\"'";
            return false;
        }
        token->text.push_back(line[i++]);
    }
    return true;
}

// from_chars must take the whole text. "12" is Ok, and "99999999999999999999" is OutOfRange.
// "1.5", "1e3" and anything else ReadReal does not call NotANumber become NotWhole. "abc" and ""
// are NotANumber.
NumberStatus ReadWhole(const std::string& text, long long* value) {
    const char* first = NumberStart(text);
    const char* last = text.c_str() + text.size();
    const std::from_chars_result r = std::from_chars(first, last, *value);
    if (r.ec == std::errc() && r.ptr == last) return NumberStatus::Ok;
    if (r.ec == std::errc::result_out_of_range && r.ptr == last) return NumberStatus::OutOfRange;
    double real;
    const NumberStatus asReal = ReadReal(text, &real);
    return asReal == NumberStatus::NotANumber ? NumberStatus::NotANumber : NumberStatus::NotWhole;
}

// The whole text must be taken, and an empty text is not a number. from_chars accepts "inf" and
// "nan", which the finiteness check turns into NotFinite. "1e999" is OutOfRange.
NumberStatus ReadReal(const std::string& text, double* value) {
    const char* first = NumberStart(text);
    const char* last = text.c_str() + text.size();
    const std::from_chars_result r =
        std::from_chars(first, last, *value, std::chars_format::general);
    if (r.ptr != last || first == last) return NumberStatus::NotANumber;
    if (r.ec == std::errc::result_out_of_range) return NumberStatus::OutOfRange;
    if (r.ec != std::errc()) return NumberStatus::NotANumber;
    if (!std::isfinite(*value)) return NumberStatus::NotFinite;
    return NumberStatus::Ok;
}

// Each sequence is classed by its lead byte, and every continuation byte must be 10xxxxxx.
// Overlong forms (code below least), codes above U+10FFFF and surrogates are refused. For example,
// C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. An empty string gives the run {0}.
bool DecodeTextRun(const std::string& utf8, std::vector<unsigned short>* run, std::string* error) {
    run->clear();
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        unsigned long code;
        size_t length;
        unsigned long least; // the smallest code that needs this length
        if (lead < 0x80) {
            code = lead, length = 1, least = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F, length = 2, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F, length = 3, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07, length = 4, least = 0x10000;
        } else {
            *error = "the string is not valid UTF-8";
            return false;
        }
        if (i + length > n) {
            *error = "the string is not valid UTF-8";
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                *error = "the string is not valid UTF-8";
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            *error = "the string is not valid UTF-8";
            return false;
        }
        // What the device would show as "?" is refused rather than lost.
        const bool shown = code != 0 && code <= 0xFFFF &&
                           (code < 0x80 || pstext::Encode(static_cast<unsigned short>(code))
                                               .needsLatinFont);
        if (!shown) {
            char text[128];
            std::snprintf(text, sizeof text,
                          "character U+%04lX cannot be shown (text takes ASCII, Latin-1 and "
                          "the Windows-1252 characters)",
                          code);
            *error = text;
            return false;
        }
        run->push_back(static_cast<unsigned short>(code));
        i += length;
    }
    // The single 0 closes the run; no 0 can appear earlier.
    run->push_back(0);
    return true;
}
