// The scene language: one command a line, its arguments after it. Every
// argument is checked against the range the device can draw, so that no
// value can overflow a computation or reach the page as something else.
#include "psdraw/SceneParser.h"

#include <psdevice.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "psdraw/SceneLexer.h"

namespace {
// What an argument may hold.
enum class Kind {
    Coord,      // a coordinate in device pixels
    Radius,     // a length in device pixels
    Byte,       // a colour component
    Width,      // a line width in pixels
    TextHeight, // a font size in pixels
    TextAngle,  // whole degrees
    ImageSide,  // 0 keeps the image's own size
    Level,      // a level number
    Degrees,    // a real angle
    LineType, Join, FillStyle, HatchStyle, Close, EdgeFlag, OnOff,
    String,     // a quoted string
    Path        // a file name, quoted or not
};

struct Name {
    const char* name;
    int value;
};

// The names a kind takes besides its numbers, and the range of its numbers.
struct KindInfo {
    long long min;
    long long max;
    std::vector<Name> names;
    const char* what; // for messages: "is not a line type (...)"
};

const KindInfo& Info(Kind kind) {
    static const KindInfo coord{-kMaxCoordinate, kMaxCoordinate, {}, nullptr};
    static const KindInfo radius{0, kMaxCoordinate, {}, nullptr};
    static const KindInfo byte{0, 255, {}, nullptr};
    static const KindInfo width{0, 10000, {}, nullptr};
    static const KindInfo textHeight{1, 100000, {}, nullptr};
    static const KindInfo textAngle{-360, 360, {}, nullptr};
    static const KindInfo imageSide{0, kMaxImageSide, {}, nullptr};
    static const KindInfo level{0, 2147483647, {}, nullptr};
    static const KindInfo lineType{
        0, 99,
        {{"solid", 0}, {"dashed", 1}, {"phantom", 2}, {"centerline", 3}, {"dotted", 9},
         {"invisible", 99}},
        "a line type (solid, dashed, phantom, centerline, dotted, invisible or 0 to 99)"};
    static const KindInfo join{0, 4, {{"mitre", 0}, {"miter", 0}, {"round", 3}, {"bevel", 4}},
                               "a join (mitre, round, bevel or 0 to 4)"};
    static const KindInfo fillStyle{0, 7, {{"hollow", 0}, {"solid", 1}, {"hatch", 3}},
                                    "a fill style (hollow, solid, hatch or 0 to 7)"};
    static const KindInfo hatchStyle{
        0, 6,
        {{"none", 0}, {"horizontal", 1}, {"vertical", 2}, {"diagonal-up", 3},
         {"diagonal-down", 4}, {"cross", 5}, {"diagonal-cross", 6}},
        "a hatch style (none, horizontal, vertical, diagonal-up, diagonal-down, cross, "
        "diagonal-cross or 0 to 6)"};
    static const KindInfo close{0, 3, {{"open", 0}, {"chord", 1}, {"pie", 2}, {"full", 3}},
                                "a close type (open, chord, pie, full or 0 to 3)"};
    static const KindInfo edgeFlag{0, 3, {}, nullptr};
    static const KindInfo onOff{0, 1, {{"on", 1}, {"off", 0}}, "on or off"};
    static const KindInfo none{0, 0, {}, nullptr};
    switch (kind) {
    case Kind::Coord: return coord;
    case Kind::Radius: return radius;
    case Kind::Byte: return byte;
    case Kind::Width: return width;
    case Kind::TextHeight: return textHeight;
    case Kind::TextAngle: return textAngle;
    case Kind::ImageSide: return imageSide;
    case Kind::Level: return level;
    case Kind::LineType: return lineType;
    case Kind::Join: return join;
    case Kind::FillStyle: return fillStyle;
    case Kind::HatchStyle: return hatchStyle;
    case Kind::Close: return close;
    case Kind::EdgeFlag: return edgeFlag;
    case Kind::OnOff: return onOff;
    default: return none;
    }
}

bool IsNumeric(Kind kind) {
    return Info(kind).names.empty() && kind != Kind::String && kind != Kind::Path;
}

struct Arg {
    const char* name;
    Kind kind;
};

struct CommandForm {
    const char* name;
    SceneOp op;
    std::vector<Arg> args;
    // 0: the arguments are fixed. Otherwise they form a group that repeats,
    // at least this many times (the points of a polyline).
    int minGroups;
    bool lastOptional; // the last argument may be left out
};

const std::vector<CommandForm>& Commands() {
    const Arg x{"x", Kind::Coord}, y{"y", Kind::Coord};
    const Arg cx{"cx", Kind::Coord}, cy{"cy", Kind::Coord}, r{"r", Kind::Radius};
    const Arg sx{"sx", Kind::Coord}, sy{"sy", Kind::Coord};
    const Arg ex{"ex", Kind::Coord}, ey{"ey", Kind::Coord};
    const Arg ux{"ux", Kind::Coord}, uy{"uy", Kind::Coord};
    const Arg vx{"vx", Kind::Coord}, vy{"vy", Kind::Coord};
    const Arg x0{"x0", Kind::Coord}, y0{"y0", Kind::Coord};
    const Arg x1{"x1", Kind::Coord}, y1{"y1", Kind::Coord};
    const Arg red{"r", Kind::Byte}, green{"g", Kind::Byte}, blue{"b", Kind::Byte};
    const Arg close{"close", Kind::Close};
    static const std::vector<CommandForm> commands = {
        {"line-color", SceneOp::LineColor, {red, green, blue}, 0, false},
        {"line-width", SceneOp::LineWidth, {{"width", Kind::Width}}, 0, false},
        {"line-type", SceneOp::LineType, {{"type", Kind::LineType}}, 0, false},
        {"line-join", SceneOp::LineJoin, {{"join", Kind::Join}}, 0, false},
        {"edge-color", SceneOp::EdgeColor, {red, green, blue}, 0, false},
        {"edge-width", SceneOp::EdgeWidth, {{"width", Kind::Width}}, 0, false},
        {"edge-type", SceneOp::EdgeType, {{"type", Kind::LineType}}, 0, false},
        {"edge-join", SceneOp::EdgeJoin, {{"join", Kind::Join}}, 0, false},
        {"edge-visible", SceneOp::EdgeVisible, {{"visible", Kind::OnOff}}, 0, false},
        {"fill-color", SceneOp::FillColor, {red, green, blue}, 0, false},
        {"fill-style", SceneOp::FillStyle, {{"style", Kind::FillStyle}}, 0, false},
        {"hatch-style", SceneOp::HatchStyle, {{"style", Kind::HatchStyle}}, 0, false},
        {"text-color", SceneOp::TextColor, {red, green, blue}, 0, false},
        {"marker-color", SceneOp::MarkerColor, {red, green, blue}, 0, false},
        {"polyline", SceneOp::Polyline, {x, y}, 2, false},
        {"fill-polygon", SceneOp::FillPolygon, {x, y}, 3, false},
        {"filled-polygon", SceneOp::FilledPolygon, {x, y}, 3, false},
        {"polygon-set", SceneOp::PolygonSet, {x, y, {"flag", Kind::EdgeFlag}}, 3, false},
        {"circle", SceneOp::Circle, {cx, cy, r}, 0, false},
        {"filled-circle", SceneOp::FilledCircle, {cx, cy, r}, 0, false},
        {"arc", SceneOp::Arc, {cx, cy, r, {"start", Kind::Degrees}, {"end", Kind::Degrees}}, 0,
         false},
        {"circular-arc", SceneOp::CircularArc, {cx, cy, r, sx, sy, ex, ey}, 0, false},
        {"arc-close", SceneOp::ArcClose, {cx, cy, r, sx, sy, ex, ey, close}, 0, false},
        {"ellipse", SceneOp::Ellipse, {cx, cy, ux, uy, vx, vy}, 0, false},
        {"elliptical-arc", SceneOp::EllipticalArc, {cx, cy, ux, uy, vx, vy, sx, sy, ex, ey}, 0,
         false},
        {"elliptical-arc-close", SceneOp::EllipticalArcClose,
         {cx, cy, ux, uy, vx, vy, sx, sy, ex, ey, close}, 0, false},
        {"text", SceneOp::Text,
         {x, y, {"height", Kind::TextHeight}, {"angle", Kind::TextAngle},
          {"\"string\"", Kind::String}},
         0, false},
        {"image", SceneOp::Image,
         {x, y, {"width", Kind::ImageSide}, {"height", Kind::ImageSide}, {"file", Kind::Path}}, 0,
         false},
        {"clip", SceneOp::Clip, {x0, y0, x1, y1}, 0, false},
        {"unclip", SceneOp::Unclip, {}, 0, false},
        {"erase", SceneOp::Erase, {x0, y0, x1, y1}, 0, false},
        {"level-start", SceneOp::LevelStart, {{"n", Kind::Level}}, 0, true},
        {"level-end", SceneOp::LevelEnd, {}, 0, false},
    };
    return commands;
}

std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string Usage(const CommandForm& form) {
    std::string usage;
    for (const Arg& arg : form.args) usage += (usage.empty() ? "" : " ") + std::string(arg.name);
    return usage;
}

// Reads one argument of a numeric or named kind into *value. Coordinates,
// radii and text heights are held within limit pixels.
bool ReadArg(const std::string& command, const Arg& arg, const SceneToken& token, int limit,
             int* value, std::string* error) {
    KindInfo info = Info(arg.kind);
    if (arg.kind == Kind::Coord) info.min = -limit;
    if (arg.kind == Kind::Coord || arg.kind == Kind::Radius || arg.kind == Kind::TextHeight)
        info.max = limit;
    const std::string prefix = command + ": ";
    const std::string lower = Lower(token.text);
    if (!token.quoted)
        for (const Name& name : info.names)
            if (lower == name.name) {
                *value = name.value;
                return true;
            }
    long long v = 0;
    const NumberStatus status = token.quoted ? NumberStatus::NotANumber : ReadWhole(token.text, &v);
    if (info.what && (status != NumberStatus::Ok || v < info.min || v > info.max)) {
        *error = prefix + "'" + token.text + "' is not " + info.what;
        return false;
    }
    if (status == NumberStatus::NotANumber || status == NumberStatus::NotWhole ||
        status == NumberStatus::NotFinite) {
        *error = prefix + arg.name + " must be a whole number, got '" + token.text + "'";
        return false;
    }
    if (status == NumberStatus::OutOfRange || v < info.min || v > info.max) {
        *error = prefix + arg.name + " must be " + std::to_string(info.min) + " to " +
                 std::to_string(info.max) + ", got " + token.text;
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

// Reads a real within [min, max] (the bounds themselves excluded where asked).
bool ReadBoundedReal(const std::string& command, const char* name, const SceneToken& token,
                     double min, double max, bool minExcluded, double* value, std::string* error) {
    const std::string prefix = command + ": " + name;
    const NumberStatus status =
        token.quoted ? NumberStatus::NotANumber : ReadReal(token.text, value);
    if (status == NumberStatus::NotANumber) {
        *error = prefix + " must be a number, got '" + token.text + "'";
        return false;
    }
    if (status == NumberStatus::NotFinite) {
        *error = prefix + " must be a finite number, got " + token.text;
        return false;
    }
    if (status == NumberStatus::OutOfRange || *value > max ||
        (minExcluded ? *value <= min : *value < min)) {
        NumericLocale guard(nullptr);
        char range[96];
        std::snprintf(range, sizeof range, " must be %s %g and at most %g, got ",
                      minExcluded ? "above" : "at least", min, max);
        *error = prefix + range + token.text;
        return false;
    }
    return true;
}

bool ReadCommand(const CommandForm& form, const std::vector<SceneToken>& tokens, int limit,
                 SceneCommand* command, std::string* error) {
    const std::string name = form.name;
    const size_t given = tokens.size() - 1;
    const size_t wanted = form.args.size();
    if (form.minGroups > 0) {
        const size_t points = given / wanted;
        if (given % wanted != 0) {
            *error = name + " needs " + Usage(form) + (wanted == 2 ? " pairs" : " triples") +
                     ", got " + std::to_string(given) + " numbers";
            return false;
        }
        if (points < static_cast<size_t>(form.minGroups)) {
            *error = name + " needs at least " + std::to_string(form.minGroups) + " points, got " +
                     std::to_string(points);
            return false;
        }
    } else if (given != wanted && !(form.lastOptional && given + 1 == wanted)) {
        bool numeric = true;
        for (const Arg& arg : form.args) numeric = numeric && IsNumeric(arg.kind);
        if (wanted == 0)
            *error = name + " takes no arguments, got " + std::to_string(given);
        else if (form.lastOptional)
            *error = name + " takes at most " + std::to_string(wanted) + " argument (" +
                     Usage(form) + "), got " + std::to_string(given);
        else if (numeric)
            *error = name + " needs " + std::to_string(wanted) + " numbers, got " +
                     std::to_string(given);
        else
            *error = name + " needs " + std::to_string(wanted) + " arguments (" + Usage(form) +
                     "), got " + std::to_string(given);
        return false;
    }

    command->op = form.op;
    int angles = 0;
    for (size_t i = 0; i < given; ++i) {
        const Arg& arg = form.args[i % wanted];
        const SceneToken& token = tokens[i + 1];
        if (arg.kind == Kind::Degrees) {
            double* angle = angles++ == 0 ? &command->startAngle : &command->endAngle;
            if (!ReadBoundedReal(name, arg.name, token, -3600.0, 3600.0, false, angle, error))
                return false;
        } else if (arg.kind == Kind::String) {
            if (!token.quoted) {
                *error = name + ": the string must be in double quotes, got '" + token.text + "'";
                return false;
            }
            std::string reason;
            if (!DecodeTextRun(token.text, &command->text, &reason)) {
                *error = name + ": " + reason;
                return false;
            }
        } else if (arg.kind == Kind::Path) {
            if (token.text.empty()) {
                *error = name + ": the file name is empty";
                return false;
            }
            command->path = token.text;
        } else {
            int value = 0;
            if (!ReadArg(name, arg, token, limit, &value, error)) return false;
            command->values.push_back(value);
        }
    }
    return true;
}

// The conjugate points of an ellipse must span it: on one line with the
// centre they describe no ellipse at all.
bool EllipseSpans(const std::vector<int>& v) {
    const long long ux = static_cast<long long>(v[2]) - v[0];
    const long long uy = static_cast<long long>(v[3]) - v[1];
    const long long vx = static_cast<long long>(v[4]) - v[0];
    const long long vy = static_cast<long long>(v[5]) - v[1];
    return ux * vy - vx * uy != 0;
}

struct PaperName {
    const char* name;
    int type;
};

const PaperName kPapers[] = {{"letter", 0}, {"tabloid", 1}, {"ansi-c", 2}, {"ansi-d", 3},
                             {"ansi-e", 4}, {"a4", 5},      {"a3", 6},     {"a2", 7},
                             {"a1", 8},     {"a0", 9}};

struct PaperUnit {
    const char* name;
    double mm;
};

const PaperUnit kUnits[] = {{"mm", 1.0}, {"cm", 10.0}, {"in", 25.4}, {"pt", 25.4 / 72.0}};

bool ReadPaper(const std::vector<SceneToken>& tokens, SceneProfile* profile, std::string* error) {
    if (tokens.size() == 2) {
        const std::string name = Lower(tokens[1].text);
        for (const PaperName& paper : kPapers)
            if (!tokens[1].quoted && name == paper.name) {
                profile->paperType = paper.type;
                return true;
            }
        *error = "paper: '" + tokens[1].text +
                 "' is not a paper (letter, tabloid, ansi-c, ansi-d, ansi-e, a4, a3, a2, a1, a0)";
        return false;
    }
    if (tokens.size() != 4) {
        *error = "paper needs a paper name or 3 arguments (width height unit), got " +
                 std::to_string(tokens.size() - 1);
        return false;
    }
    const std::string unitName = Lower(tokens[3].text);
    const PaperUnit* unit = nullptr;
    for (const PaperUnit& u : kUnits)
        if (unitName == u.name) unit = &u;
    if (!unit) {
        *error = "paper: '" + tokens[3].text + "' is not a unit (mm, cm, in, pt)";
        return false;
    }
    const double maxLength = kMaxReachMm / unit->mm;
    double width = 0.0, height = 0.0;
    if (!ReadBoundedReal("paper", "width", tokens[1], 0.0, maxLength, true, &width, error) ||
        !ReadBoundedReal("paper", "height", tokens[2], 0.0, maxLength, true, &height, error))
        return false;
    profile->paperType = -1;
    profile->paperWidth = width;
    profile->paperHeight = height;
    profile->mmPerUnit = unit->mm;
    return true;
}

// The commands that shape the document rather than draw on it. True when
// the keyword is one of them, with *handled telling whether it was read.
bool ReadProfileCommand(const std::string& keyword, const std::vector<SceneToken>& tokens,
                        SceneProfile* profile, bool* handled, std::string* error) {
    *handled = true;
    if (keyword == "paper") return ReadPaper(tokens, profile, error);
    if (keyword == "window" || keyword == "origin") {
        if (tokens.size() != 3) {
            *error = keyword + " needs 2 numbers, got " + std::to_string(tokens.size() - 1);
            return false;
        }
        const bool window = keyword == "window";
        const Arg first = window ? Arg{"width", Kind::Radius} : Arg{"x", Kind::Coord};
        const Arg second = window ? Arg{"height", Kind::Radius} : Arg{"y", Kind::Coord};
        int a = 0, b = 0;
        if (!ReadArg(keyword, first, tokens[1], kMaxCoordinate, &a, error) ||
            !ReadArg(keyword, second, tokens[2], kMaxCoordinate, &b, error))
            return false;
        if (window && (a == 0 || b == 0)) {
            *error = "window: the width and height must be at least 1";
            return false;
        }
        (window ? profile->widthPixels : profile->originX) = a;
        (window ? profile->heightPixels : profile->originY) = b;
        return true;
    }
    if (keyword == "mm-per-pixel") {
        if (tokens.size() != 2) {
            *error = "mm-per-pixel needs 1 number, got " + std::to_string(tokens.size() - 1);
            return false;
        }
        return ReadBoundedReal(keyword, "the pixel size", tokens[1], 0.0, 100.0, true,
                               &profile->mmPerPixel, error);
    }
    *handled = false;
    return true;
}

// How far from the origin, in pixels, a scene may draw at its pixel size.
int CoordinateLimit(const SceneProfile& profile) {
    const double pixels = std::floor(kMaxReachMm / profile.mmPerPixel);
    return pixels < kMaxCoordinate ? static_cast<int>(pixels) : kMaxCoordinate;
}

// Whether the window lies within the limit, as everything drawn must.
bool WindowWithin(const SceneProfile& p, int limit, std::string* error) {
    const long long lastX = static_cast<long long>(p.originX) + p.widthPixels - 1;
    const long long lastY = static_cast<long long>(p.originY) + p.heightPixels - 1;
    if (std::llabs(p.originX) <= limit && std::llabs(p.originY) <= limit &&
        std::llabs(lastX) <= limit && std::llabs(lastY) <= limit)
        return true;
    NumericLocale guard(nullptr);
    char text[160];
    std::snprintf(text, sizeof text,
                  "the window must lie within -%d to %d pixels (%g m from the origin at %g mm "
                  "a pixel)",
                  limit, limit, kMaxReachMm / 1000.0, p.mmPerPixel);
    *error = text;
    return false;
}
} // namespace

bool ParseScene(const std::string& text, const std::string& name, Scene* out, std::string* error) {
    *out = Scene();
    out->name = name;
    int openClips = 0;
    int openLevels = 0;
    int limit = 0;          // the coordinate limit, known at the first drawing command
    size_t profileLine = 0; // the last line that shaped the window
    size_t lineNumber = 0;
    std::vector<SceneToken> tokens;
    std::string problem;
    auto fail = [&](const std::string& message) {
        *error = name + ":" + std::to_string(lineNumber) + ": " + message;
        return false;
    };

    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;

        if (!SplitSceneLine(line, &tokens, &problem)) return fail(problem);
        if (tokens.empty()) continue;
        const std::string keyword = tokens[0].quoted ? std::string() : Lower(tokens[0].text);

        bool handled = false;
        if (!ReadProfileCommand(keyword, tokens, &out->profile, &handled, &problem))
            return fail(problem);
        if (handled) {
            if (!out->commands.empty())
                return fail(keyword + " must come before the first drawing command");
            if (keyword != "paper") profileLine = lineNumber;
            continue;
        }

        const CommandForm* form = nullptr;
        for (const CommandForm& candidate : Commands())
            if (keyword == candidate.name) form = &candidate;
        if (!form) return fail("unknown command '" + tokens[0].text + "'");

        if (out->commands.empty()) {
            limit = CoordinateLimit(out->profile);
            if (!WindowWithin(out->profile, limit, &problem)) {
                lineNumber = profileLine;
                return fail(problem);
            }
        }
        SceneCommand command;
        command.line = static_cast<int>(lineNumber);
        if (!ReadCommand(*form, tokens, limit, &command, &problem)) return fail(problem);
        switch (command.op) {
        case SceneOp::Ellipse:
        case SceneOp::EllipticalArc:
        case SceneOp::EllipticalArcClose:
            if (!EllipseSpans(command.values))
                return fail(keyword + ": the conjugate points lie on one line with the centre");
            break;
        case SceneOp::Image:
            if ((command.values[2] == 0) != (command.values[3] == 0))
                return fail("image: width and height must both be 0 (the image's own size) "
                            "or both above 0");
            break;
        case SceneOp::Clip: ++openClips; break;
        case SceneOp::Unclip:
            if (openClips == 0) return fail("unclip without a clip");
            --openClips;
            break;
        case SceneOp::LevelStart: ++openLevels; break;
        case SceneOp::LevelEnd:
            if (openLevels == 0) return fail("level-end without a level-start");
            --openLevels;
            break;
        default: break;
        }
        out->commands.push_back(std::move(command));
    }
    if (out->commands.empty() &&
        !WindowWithin(out->profile, CoordinateLimit(out->profile), &problem)) {
        lineNumber = profileLine;
        return fail(problem);
    }
    return true;
}
