// The words of a scene line, and the numbers in them, read the same way in
// every locale.
#ifndef PSDRAW_SCENELEXER_H
#define PSDRAW_SCENELEXER_H

#include <string>
#include <vector>

struct SceneToken {
    std::string text; // a quoted string without its quotes and escapes
    bool quoted = false;
};

// Splits one line into words and quoted strings ("..." with \" and \\);
// a # outside a string starts a comment. False, with the reason in *error,
// for a malformed string.
bool SplitSceneLine(const std::string& line, std::vector<SceneToken>* tokens, std::string* error);

enum class NumberStatus { Ok, NotANumber, NotWhole, OutOfRange, NotFinite };

// A whole number in decimal, with an optional sign.
NumberStatus ReadWhole(const std::string& text, long long* value);
// A real in decimal or exponent notation, with an optional sign; a full
// stop separates the decimals whatever the locale.
NumberStatus ReadReal(const std::string& text, double* value);

// The characters of a UTF-8 string as a text run for the device, ended by a
// 0. The device shows U+0001 to U+00FF; other characters are refused rather
// than shown as something else. False, with the reason in *error.
bool DecodeTextRun(const std::string& utf8, std::vector<unsigned short>* run, std::string* error);

#endif
