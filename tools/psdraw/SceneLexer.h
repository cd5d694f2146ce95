// The words of a scene line, and the numbers in them, read the same way in
// every locale.
#ifndef PSDRAW_SCENELEXER_H
#define PSDRAW_SCENELEXER_H

#include <cstddef>
#include <string>
#include <vector>

struct SceneToken {
    std::string text; // a quoted string without its quotes and escapes
    bool quoted = false;
};

// The words and quoted strings ("..." with \" and \\) of one line, in turn;
// a # outside a string starts a comment.
class LineTokens {
public:
    explicit LineTokens(const std::string& line) : line_(line) {}
    // The next token into *token. False at the end of the line, and at a
    // malformed string, with the reason in *error (left empty otherwise).
    bool Next(SceneToken* token, std::string* error);

private:
    const std::string& line_;
    std::size_t i_ = 0;
};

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
