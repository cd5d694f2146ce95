/*
 * Checks a PostScript document's text without an interpreter. Run first requires a page or figure
 * header and a closing %%EOF line. It then walks the text line by line, tokenising each line to
 * reject non-numbers and out-of-range reals while counting open strings, procedure braces and
 * gsave depth. Lines of ASCII85 data after the filter's "exec" line are skipped until "~>", and
 * lines of bare hexadecimal are not scanned. The first fault stops the walk and is reported with
 * its line number; counts left unbalanced are reported only after the last line.
 */
#include "fuzz/DocumentCheck.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace devicecalls {
namespace {

// A page's header, or a figure's.
const std::string kPageHeader = "%!PS-Adobe-2.0 EPSF-2.0\n";
const std::string kFigureHeader = "%!PS-Adobe-3.0 EPSF-3.0\n";
// Encoded image data (a figure's) follow the line that ends in "exec" after
// an ASCII85Decode filter is made, and end with "~>": filters read them, not
// the PostScript scanner, so they are not checked as PostScript.
const std::string kEncodedStart = "/ASCII85Decode filter";
const std::string kEncodedEnd = "~>";
const std::string kEnd = "%%EOF\n";

// The largest real an interpreter with single-precision reals can read.
const double kLargestReal = 3.4028234e38;

// A line of image or tile samples: hexadecimal digits only.
bool IsSampleLine(const std::string& line) {
    if (line.empty()) return false;
    for (const char c : line)
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
    return true;
}

// Whether the token reads as a PostScript number: a sign, digits with at
// most one full stop, and an exponent (at least one digit in all).
bool IsNumber(const std::string& token) {
    size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    bool digits = false, point = false;
    for (; i < token.size(); ++i) {
        const char c = token[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return false;
    // An exponent needs a digit after its optional sign: "1.5e" and "1e+" are rejected, "2E-3"
    // passes.
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
        if (i == token.size()) return false;
        while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i;
    }
    // Any other trailing character makes it no number, so "12px" returns false and is not
    // range-checked.
    return i == token.size();
}

class Checker {
public:
    std::string Run(const std::string& text) {
        if (text.compare(0, kPageHeader.size(), kPageHeader) != 0 &&
            text.compare(0, kFigureHeader.size(), kFigureHeader) != 0)
            return "no header line";
        if (text.size() < kEnd.size() || text.compare(text.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
            return "does not end with %%EOF";
        size_t begin = 0;
        while (begin < text.size() && problem_.empty()) {
            size_t end = text.find('\n', begin);
            // Since the header check guarantees a final newline, every line has one and begin
            // reaches the end exactly.
            if (end == std::string::npos) end = text.size();
            ++line_;
            const std::string line = text.substr(begin, end - begin);
            begin = end + 1;
            // Inside encoded data the whole line is skipped, including any text after "~>" on the
            // closing line.
            if (encoded_ == Encoded::Data) {
                if (line.find(kEncodedEnd) != std::string::npos) encoded_ = Encoded::None;
                continue;
            }
            // Inside an open string a hexadecimal line must still be scanned, or its closing
            // parenthesis would be missed.
            if (strings_ > 0 || !IsSampleLine(line)) Scan(line);
            // Checked after Scan, so strings_ reflects the end of this line; the filter text
            // inside a string does not count.
            if (strings_ == 0 && line.find(kEncodedStart) != std::string::npos)
                encoded_ = Encoded::Filter;
            // One line can move from None to Filter and then to Data if it also ends in "exec".
            if (encoded_ == Encoded::Filter && line.size() >= 4 &&
                line.compare(line.size() - 4, 4, "exec") == 0)
                encoded_ = Encoded::Data;
        }
        if (!problem_.empty()) return problem_;
        if (encoded_ == Encoded::Data) return "encoded data never end with ~>";
        if (strings_ != 0) return "a string is never closed";
        if (braces_ != 0) return "a procedure body is never closed";
        if (saves_ != 0) return std::to_string(saves_) + " gsave without its grestore";
        return "";
    }

private:
    void Scan(const std::string& line) {
        std::string token;
        for (size_t i = 0; i < line.size() && problem_.empty(); ++i) {
            const char c = line[i];
            if (strings_ > 0) {
                // A backslash skips the next character, so "\)" does not close; bare parentheses
                // nest, as in "(a(b)c)".
                if (c == '\\') ++i;
                else if (c == '(') ++strings_;
                else if (c == ')') --strings_;
                continue;
            }
            if (c == '%') break; // a comment to the end of the line
            // A delimiter ends the token before it and is never part of one, so "/nan" yields the
            // token "nan".
            if (std::isspace(static_cast<unsigned char>(c)) || std::string("()[]{}<>/").find(c) != std::string::npos) {
                Judge(token);
                token.clear();
                if (c == '(') strings_ = 1;
                if (c == '{') ++braces_;
                if (c == '}' && --braces_ < 0) Fail("a } without its {");
                continue;
            }
            token += c;
        }
        // The last token on a line is judged here; a token never spans lines.
        Judge(token);
    }

    void Judge(const std::string& token) {
        if (token.empty() || !problem_.empty()) return;
        std::string bare;
        // Signs are dropped and letters lowered, so "-NaN" and "+INF" are both caught, as is any
        // token whose letters begin with nan or inf.
        for (const char c : token)
            if (c != '+' && c != '-') bare += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (bare.compare(0, 3, "nan") == 0 || bare.compare(0, 3, "inf") == 0)
            return Fail("\"" + token + "\" is not a number");
        // Example: "1e39" parses to 1e39, above 3.4028234e38, and fails; long tokens are cut to 40
        // characters in the message.
        if (IsNumber(token) && std::abs(std::strtod(token.c_str(), nullptr)) > kLargestReal)
            return Fail(token.substr(0, 40) + " is beyond the range of reals");
        // Number checks still apply inside procedures, but gsave and grestore there are not
        // counted.
        if (braces_ > 0) return; // procedure bodies pair their own
        if (token == "gsave") ++saves_;
        if (token == "grestore" && --saves_ < 0) Fail("a grestore without its gsave");
    }

    void Fail(const std::string& what) {
        // Only the first problem is kept, along with the line where it was found.
        if (problem_.empty()) problem_ = "line " + std::to_string(line_) + ": " + what;
    }

    // Filter means the filter was seen and the line ending in "exec" is awaited; Data means
    // encoded data is being skipped.
    enum class Encoded { None, Filter, Data };
    Encoded encoded_ = Encoded::None;
    int line_ = 0;
    int strings_ = 0;
    int braces_ = 0;
    int saves_ = 0;
    std::string problem_;
};

} // namespace

std::string CheckDocument(const std::string& text) { return Checker().Run(text); }

std::string CheckDocumentFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return "cannot read " + path;
    std::string text;
    char block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, n);
    std::fclose(file);
    return CheckDocument(text);
}

std::string ScratchPath(const std::string& name) {
    // An empty TMPDIR is treated like an unset one.
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/psdevice-fuzz-" + name + "-" +
           std::to_string(static_cast<long>(getpid()));
}

} // namespace devicecalls
