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
    // Both bounds are inclusive. For Coord, Radius and TextHeight, ReadArg replaces them with the
    // scene's limit.
    long long min;
    long long max;
    // Names are tried before numbers, and only for unquoted tokens.
    std::vector<Name> names;
    // When set, every failure of this kind gets the same message, naming both the words and the
    // numbers allowed.
    const char* what; // for messages: "is not a line type (...)"
};

// The tables are built once. Degrees, String and Path fall to none; each of them is read outside
// ReadArg.
const KindInfo& Info(Kind kind) {
    static const KindInfo coord{-kMaxCoordinate, kMaxCoordinate, {}, nullptr};
    static const KindInfo radius{0, kMaxCoordinate, {}, nullptr};
    static const KindInfo byte{0, 255, {}, nullptr};
    static const KindInfo width{0, 10000, {}, nullptr};
    static const KindInfo textHeight{1, 100000, {}, nullptr};
    static const KindInfo textAngle{-360, 360, {}, nullptr};
    static const KindInfo imageSide{0, kMaxImageSide, {}, nullptr};
    // The top bound is the largest 32-bit int, so the cast in ReadArg keeps every level.
    static const KindInfo level{0, 2147483647, {}, nullptr};
    static const KindInfo lineType{
        0, 99,
        {{"solid", 0}, {"dashed", 1}, {"phantom", 2}, {"centerline", 3}, {"dotted", 9},
         {"invisible", 99}},
        "a line type (solid, dashed, phantom, centerline, dotted, invisible or 0 to 99)"};
    // Both spellings give 0. Joins 1 and 2 have no names but are still accepted as numbers.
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

// Degrees counts as numeric. This only changes how CountMessage words its message.
bool IsNumeric(Kind kind) {
    return Info(kind).names.empty() && kind != Kind::String && kind != Kind::Path;
}

// Where a read argument goes in the command.
using IntSlot = int* (*)(SceneCommand&);
using RealSlot = double* (*)(SceneCommand&);

// A slot returns a pointer into whichever command is being read, so one table serves every
// command.
struct Arg {
    const char* name;
    Kind kind;
    IntSlot slot = nullptr;  // a number or a name
    RealSlot real = nullptr; // a real (Kind::Degrees)
};

struct CommandForm {
    const char* name;
    SceneOp op;
    CommandKind kind;
    std::vector<Arg> args;
    // 0: the arguments are fixed. Otherwise they are points (x y, or x y
    // flag for a polygon set) that repeat at least this many times.
    int minGroups;
    bool lastOptional; // the last argument may be left out
};

// The Arg locals are rebuilt on every call, but the static table copies them only on the first
// call. Captureless lambdas convert to the slot's function pointer type.
const std::vector<CommandForm>& Commands() {
    using C = SceneCommand&;
    const Arg cx{"cx", Kind::Coord, [](C c) { return &c.center.x; }};
    const Arg cy{"cy", Kind::Coord, [](C c) { return &c.center.y; }};
    const Arg r{"r", Kind::Radius, [](C c) { return &c.radius; }};
    const Arg sx{"sx", Kind::Coord, [](C c) { return &c.from.x; }};
    const Arg sy{"sy", Kind::Coord, [](C c) { return &c.from.y; }};
    const Arg ex{"ex", Kind::Coord, [](C c) { return &c.to.x; }};
    const Arg ey{"ey", Kind::Coord, [](C c) { return &c.to.y; }};
    const Arg ux{"ux", Kind::Coord, [](C c) { return &c.axisU.x; }};
    const Arg uy{"uy", Kind::Coord, [](C c) { return &c.axisU.y; }};
    const Arg vx{"vx", Kind::Coord, [](C c) { return &c.axisV.x; }};
    const Arg vy{"vy", Kind::Coord, [](C c) { return &c.axisV.y; }};
    const Arg x0{"x0", Kind::Coord, [](C c) { return &c.rect.x0; }};
    const Arg y0{"y0", Kind::Coord, [](C c) { return &c.rect.y0; }};
    const Arg x1{"x1", Kind::Coord, [](C c) { return &c.rect.x1; }};
    const Arg y1{"y1", Kind::Coord, [](C c) { return &c.rect.y1; }};
    const Arg atX{"x", Kind::Coord, [](C c) { return &c.at.x; }};
    const Arg atY{"y", Kind::Coord, [](C c) { return &c.at.y; }};
    const Arg red{"r", Kind::Byte, [](C c) { return &c.color.red; }};
    const Arg green{"g", Kind::Byte, [](C c) { return &c.color.green; }};
    const Arg blue{"b", Kind::Byte, [](C c) { return &c.color.blue; }};
    const Arg close{"close", Kind::Close, [](C c) { return &c.closure; }};
    // Every single-value attribute writes into the shared value field; op tells which attribute it
    // is.
    auto value = [](const char* name, Kind kind) {
        return Arg{name, kind, [](C c) { return &c.value; }};
    };
    // Points are gathered by the reader itself.
    const Arg x{"x", Kind::Coord}, y{"y", Kind::Coord}, flag{"flag", Kind::EdgeFlag};
    const CommandKind document = CommandKind::Document, attribute = CommandKind::Attribute,
                      drawing = CommandKind::Drawing;
    // Next keeps the last form whose name matches the keyword. Every name here is distinct, so the
    // order does not matter.
    static const std::vector<CommandForm> commands = {
        // Read by ReadProfileCommand.
        {"document", SceneOp::Document, document, {}, 0, false},
        {"paper", SceneOp::Paper, document, {}, 0, false},
        {"window", SceneOp::Window, document, {}, 0, false},
        {"origin", SceneOp::Origin, document, {}, 0, false},
        {"mm-per-pixel", SceneOp::MmPerPixel, document, {}, 0, false},

        {"line-color", SceneOp::LineColor, attribute, {red, green, blue}, 0, false},
        {"line-width", SceneOp::LineWidth, attribute, {value("width", Kind::Width)}, 0, false},
        {"line-type", SceneOp::LineType, attribute, {value("type", Kind::LineType)}, 0, false},
        {"line-join", SceneOp::LineJoin, attribute, {value("join", Kind::Join)}, 0, false},
        {"edge-color", SceneOp::EdgeColor, attribute, {red, green, blue}, 0, false},
        {"edge-width", SceneOp::EdgeWidth, attribute, {value("width", Kind::Width)}, 0, false},
        {"edge-type", SceneOp::EdgeType, attribute, {value("type", Kind::LineType)}, 0, false},
        {"edge-join", SceneOp::EdgeJoin, attribute, {value("join", Kind::Join)}, 0, false},
        {"edge-visible", SceneOp::EdgeVisible, attribute, {value("visible", Kind::OnOff)}, 0,
         false},
        {"fill-color", SceneOp::FillColor, attribute, {red, green, blue}, 0, false},
        {"fill-style", SceneOp::FillStyle, attribute, {value("style", Kind::FillStyle)}, 0, false},
        {"hatch-style", SceneOp::HatchStyle, attribute, {value("style", Kind::HatchStyle)}, 0,
         false},
        {"text-color", SceneOp::TextColor, attribute, {red, green, blue}, 0, false},
        {"marker-color", SceneOp::MarkerColor, attribute, {red, green, blue}, 0, false},

        {"polyline", SceneOp::Polyline, drawing, {x, y}, 2, false},
        {"fill-polygon", SceneOp::FillPolygon, drawing, {x, y}, 3, false},
        {"filled-polygon", SceneOp::FilledPolygon, drawing, {x, y}, 3, false},
        {"polygon-set", SceneOp::PolygonSet, drawing, {x, y, flag}, 3, false},
        {"circle", SceneOp::Circle, drawing, {cx, cy, r}, 0, false},
        {"filled-circle", SceneOp::FilledCircle, drawing, {cx, cy, r}, 0, false},
        {"arc", SceneOp::Arc, drawing,
         {cx, cy, r, {"start", Kind::Degrees, nullptr, [](C c) { return &c.startAngle; }},
          {"end", Kind::Degrees, nullptr, [](C c) { return &c.endAngle; }}},
         0, false},
        {"circular-arc", SceneOp::CircularArc, drawing, {cx, cy, r, sx, sy, ex, ey}, 0, false},
        {"arc-close", SceneOp::ArcClose, drawing, {cx, cy, r, sx, sy, ex, ey, close}, 0, false},
        {"ellipse", SceneOp::Ellipse, drawing, {cx, cy, ux, uy, vx, vy}, 0, false},
        {"elliptical-arc", SceneOp::EllipticalArc, drawing,
         {cx, cy, ux, uy, vx, vy, sx, sy, ex, ey}, 0, false},
        {"elliptical-arc-close", SceneOp::EllipticalArcClose, drawing,
         {cx, cy, ux, uy, vx, vy, sx, sy, ex, ey, close}, 0, false},
        {"text", SceneOp::Text, drawing,
         {atX, atY, {"height", Kind::TextHeight, [](C c) { return &c.textHeight; }},
          {"angle", Kind::TextAngle, [](C c) { return &c.textAngle; }},
          {"\"string\"", Kind::String}},
         0, false},
        {"image", SceneOp::Image, drawing,
         {atX, atY, {"width", Kind::ImageSide, [](C c) { return &c.imageWidth; }},
          {"height", Kind::ImageSide, [](C c) { return &c.imageHeight; }},
          {"file", Kind::Path}},
         0, false},
        {"clip", SceneOp::Clip, drawing, {x0, y0, x1, y1}, 0, false},
        {"unclip", SceneOp::Unclip, drawing, {}, 0, false},
        {"erase", SceneOp::Erase, drawing, {x0, y0, x1, y1}, 0, false},
        {"level-start", SceneOp::LevelStart, drawing,
         {{"n", Kind::Level, [](C c) { return &c.level; }}}, 0, true},
        {"level-end", SceneOp::LevelEnd, drawing, {}, 0, false},
    };
    return commands;
}

// Only ASCII letters change, so the locale has no effect and other bytes stay as they are.
std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The argument names joined by spaces, as in "cx cy r".
std::string Usage(const CommandForm& form) {
    std::string usage;
    for (const Arg& arg : form.args) usage += (usage.empty() ? "" : " ") + std::string(arg.name);
    return usage;
}

// Reads one argument of a numeric or named kind into *value. Coordinates,
// radii and text heights are held within limit pixels.
bool ReadArg(const std::string& command, const Arg& arg, const SceneToken& token, int limit,
             int* value, std::string* error) {
    // The table entry is copied so that the scene's limit applies to this read only. Coordinates
    // span -limit to limit, while radii and text heights span their own minimum to limit.
    KindInfo info = Info(arg.kind);
    if (arg.kind == Kind::Coord) info.min = -limit;
    if (arg.kind == Kind::Coord || arg.kind == Kind::Radius || arg.kind == Kind::TextHeight)
        info.max = limit;
    const std::string prefix = command + ": ";
    const std::string lower = Lower(token.text);
    // Names match without regard to case: "Dashed" gives 1.
    if (!token.quoted)
        for (const Name& name : info.names)
            if (lower == name.name) {
                *value = name.value;
                return true;
            }
    long long v = 0;
    const NumberStatus status = token.quoted ? NumberStatus::NotANumber : ReadWhole(token.text, &v);
    // Kinds with a message report every failure the same way, as in "line-type: '100' is not a
    // line type (...)".
    if (info.what && (status != NumberStatus::Ok || v < info.min || v > info.max)) {
        *error = prefix + "'" + token.text + "' is not " + info.what;
        return false;
    }
    // Kinds without names report the cause instead: a word or a real gives "must be a whole
    // number", and a value beyond the range gives "must be 1 to <limit>, got 0" for a text height
    // of 0.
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
    // minExcluded serves sizes that must lie above 0: a paper side or a pixel size of 0 is
    // refused, while an angle of -3600 is accepted.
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

// Clears what an earlier command left in the fields *command reuses.
void Reset(SceneCommand* command) {
    // The vectors and the string are moved out and back so that their storage is reused from one
    // command to the next. Every other field, the image included, returns to its default.
    std::vector<IntPtT> points = std::move(command->points);
    std::vector<DrwEdgeFT> flags = std::move(command->flags);
    std::vector<unsigned short> text = std::move(command->text);
    std::string path = std::move(command->path);
    *command = SceneCommand();
    points.clear();
    flags.clear();
    text.clear();
    path.clear();
    command->points = std::move(points);
    command->flags = std::move(flags);
    command->text = std::move(text);
    command->path = std::move(path);
}

// The wording depends on the form. Examples: "unclip takes no arguments, got 1"; "level-start
// takes at most 1 argument (n), got 2"; "circle needs 3 numbers, got 2"; "text needs 5 arguments
// (x y height angle "string"), got 4".
std::string CountMessage(const CommandForm& form, size_t given) {
    const std::string name = form.name;
    const size_t wanted = form.args.size();
    bool numeric = true;
    for (const Arg& arg : form.args) numeric = numeric && IsNumeric(arg.kind);
    if (wanted == 0) return name + " takes no arguments, got " + std::to_string(given);
    if (form.lastOptional)
        return name + " takes at most " + std::to_string(wanted) + " argument (" + Usage(form) +
               "), got " + std::to_string(given);
    if (numeric)
        return name + " needs " + std::to_string(wanted) + " numbers, got " +
               std::to_string(given);
    return name + " needs " + std::to_string(wanted) + " arguments (" + Usage(form) + "), got " +
           std::to_string(given);
}

// Reads the points of a polyline, polygon or polygon set token by token, so
// that a long line is never held as words.
bool ReadPoints(const CommandForm& form, LineTokens* words, int limit, SceneCommand* command,
                std::string* error) {
    // Each token lands in the group slot given % wanted, and every complete group adds a point,
    // plus a flag for a triple. For example, "polygon-set 0 0 1 10 0 0 10 10 1" gives three points
    // with the flags 1, 0 and 1.
    const std::string name = form.name;
    const size_t wanted = form.args.size();
    SceneToken token;
    size_t given = 0;
    int group[3] = {0, 0, 0};
    while (words->Next(&token, error)) {
        const size_t at = given % wanted;
        if (!ReadArg(name, form.args[at], token, limit, &group[at], error)) return false;
        ++given;
        if (given % wanted != 0) continue;
        command->points.push_back(IntPtT{group[0], group[1]});
        if (wanted == 3) command->flags.push_back(static_cast<DrwEdgeFT>(group[2]));
    }
    // Next returns false both at the end of the line and at a malformed string; only the second
    // sets *error. This relies on *error being empty when ReadPoints is called.
    if (!error->empty()) return false;
    // "polyline 1 2 3" is refused here: 3 numbers do not make whole pairs.
    if (given % wanted != 0) {
        *error = name + " needs " + Usage(form) + (wanted == 2 ? " pairs" : " triples") + ", got " +
                 std::to_string(given) + " numbers";
        return false;
    }
    // points was emptied by Reset, so its size counts only this command's points.
    if (command->points.size() < static_cast<size_t>(form.minGroups)) {
        *error = name + " needs at least " + std::to_string(form.minGroups) + " points, got " +
                 std::to_string(command->points.size());
        return false;
    }
    return true;
}

// Reads the fixed arguments of a command, given as tokens after the keyword.
bool ReadFixed(const CommandForm& form, const std::vector<SceneToken>& tokens, int limit,
               SceneCommand* command, std::string* error) {
    const std::string name = form.name;
    // tokens[0] is the keyword itself.
    const size_t given = tokens.size() - 1;
    const size_t wanted = form.args.size();
    // The count must match exactly, or fall one short when the last argument is optional. A bare
    // "level-start" keeps the level at 0, the default left by Reset.
    if (given != wanted && !(form.lastOptional && given + 1 == wanted)) {
        *error = CountMessage(form, given);
        return false;
    }
    for (size_t i = 0; i < given; ++i) {
        const Arg& arg = form.args[i];
        const SceneToken& token = tokens[i + 1];
        if (arg.kind == Kind::Degrees) {
            // Angles are reals from -3600 to 3600 degrees, with both bounds included.
            if (!ReadBoundedReal(name, arg.name, token, -3600.0, 3600.0, false,
                                 arg.real(*command), error))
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
            // An unquoted word is never empty, so only "" reaches this check.
            if (token.text.empty()) {
                *error = name + ": the file name is empty";
                return false;
            }
            // A file name cannot hold a NUL: it would name another file.
            if (token.text.find('\0') != std::string::npos) {
                *error = name + ": the file name holds a NUL character";
                return false;
            }
            command->path = token.text;
        } else if (!ReadArg(name, arg, token, limit, arg.slot(*command), error)) {
            return false;
        }
    }
    return true;
}

// The conjugate points of an ellipse must span it: on one line with the
// centre they describe no ellipse at all.
bool EllipseSpans(const SceneCommand& c) {
    // The cross product of the two semi-diameters is 0 exactly when they are parallel. With centre
    // 0 0, u 10 0 and v 0 5 it is 50, so the ellipse spans. With u 10 0 and v 20 0 it is 0, so it
    // is refused. The differences are taken in long long, where they cannot wrap.
    const long long ux = static_cast<long long>(c.axisU.x) - c.center.x;
    const long long uy = static_cast<long long>(c.axisU.y) - c.center.y;
    const long long vx = static_cast<long long>(c.axisV.x) - c.center.x;
    const long long vy = static_cast<long long>(c.axisV.y) - c.center.y;
    return ux * vy - vx * uy != 0;
}

struct PaperName {
    const char* name;
    int type;
};

// These names give the standard paperType values 0 to 9 that SceneProfile takes. They are matched
// without regard to case, and only when unquoted.
const PaperName kPapers[] = {{"letter", 0}, {"tabloid", 1}, {"ansi-c", 2}, {"ansi-d", 3},
                             {"ansi-e", 4}, {"a4", 5},      {"a3", 6},     {"a2", 7},
                             {"a1", 8},     {"a0", 9}};

struct PaperUnit {
    const char* name;
    double mm;
};

// Millimetres per unit; a point is 1/72 inch.
const PaperUnit kUnits[] = {{"mm", 1.0}, {"cm", 10.0}, {"in", 25.4}, {"pt", 25.4 / 72.0}};

// One argument names a standard sheet. Three give a custom size: paperType becomes -1, the sides
// are kept in the given unit, and mmPerUnit records that unit.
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
    // Each side may reach kMaxReachMm in millimetres, expressed in the given unit; for inches,
    // that bound is kMaxReachMm / 25.4.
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
    if (keyword == "document") {
        // Unlike keywords, "page" and "figure" must be written in lower case and unquoted.
        if (tokens.size() != 2 || tokens[1].quoted ||
            (tokens[1].text != "page" && tokens[1].text != "figure")) {
            *error = "document needs 'page' or 'figure'";
            return false;
        }
        profile->page = tokens[1].text == "page";
        return true;
    }
    if (keyword == "paper") return ReadPaper(tokens, profile, error);
    if (keyword == "window" || keyword == "origin") {
        if (tokens.size() != 3) {
            *error = keyword + " needs 2 numbers, got " + std::to_string(tokens.size() - 1);
            return false;
        }
        const bool window = keyword == "window";
        // Window sides are read as lengths and origins as coordinates, both against
        // kMaxCoordinate. The scene's own limit cannot be known yet, since mm-per-pixel may still
        // follow; WindowWithin checks it once drawing starts.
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
        // The pixel size must lie above 0 and be at most 100 mm. Because 0 is excluded,
        // CoordinateLimit never divides by zero.
        return ReadBoundedReal(keyword, "the pixel size", tokens[1], 0.0, 100.0, true,
                               &profile->mmPerPixel, error);
    }
    *handled = false;
    return true;
}

// How far from the origin, in pixels, a scene may draw at its pixel size.
int CoordinateLimit(const SceneProfile& profile) {
    // Smaller pixels give more pixels within the same reach: halving mm-per-pixel doubles the
    // limit until it meets the cap.
    const double pixels = std::floor(kMaxReachMm / profile.mmPerPixel);
    return pixels < kMaxCoordinate ? static_cast<int>(pixels) : kMaxCoordinate;
}

// Whether the window lies within the limit, as everything drawn must.
bool WindowWithin(const SceneProfile& p, int limit, std::string* error) {
    // The last pixel on each axis is origin + size - 1, computed in long long so the sum cannot
    // wrap. For the defaults (origin 0 0, window 800 by 600), that is 799 and 599.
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

SceneParser::SceneParser(SceneInput* input, const std::string& name)
    : input_(input), name_(name) {}

// Messages take the form name:line: message, as in "scene:12: unknown command 'foo'".
ParseStep SceneParser::Bad(const std::string& message, std::string* error) const {
    *error = name_ + ":" + std::to_string(lineNumber_) + ": " + message;
    return ParseStep::BadScene;
}

// Lines are read until there is a command to return or the input ends. Document commands are
// absorbed into profile_ and are never returned. error is cleared first, so it stays empty on
// success.
ParseStep SceneParser::Next(SceneCommand* command, std::string* error) {
    error->clear();
    std::string problem;
    for (;;) {
        const LineStatus status = input_->ReadLine(&line_);
        if (status == LineStatus::Failed) {
            *error = "cannot read " + name_ + ": " + input_->Error();
            return ParseStep::ReadFailed;
        }
        if (status == LineStatus::End) break;
        // The line is counted before the length check, so a too-long line is reported under its
        // own number.
        ++lineNumber_;
        if (status == LineStatus::TooLong) {
            return Bad("the line is longer than " + std::to_string(kMaxSceneLineBytes >> 20) +
                           " MiB",
                       error);
        }

        LineTokens words(line_);
        SceneToken keywordToken;
        // A blank line or a comment gives no token. A malformed string at the start of the line is
        // an error.
        if (!words.Next(&keywordToken, &problem)) {
            if (!problem.empty()) return Bad(problem, error);
            continue; // blank or a comment
        }
        // A quoted keyword becomes empty, which matches no command.
        const std::string keyword = keywordToken.quoted ? std::string() : Lower(keywordToken.text);
        const CommandForm* form = nullptr;
        for (const CommandForm& candidate : Commands())
            if (keyword == candidate.name) form = &candidate;
        if (!form) return Bad("unknown command '" + keywordToken.text + "'", error);

        // Point commands leave the rest of the line in words for ReadPoints. Fixed commands gather
        // it into tokens_, whose storage is reused.
        const bool points = form->minGroups > 0;
        if (!points) {
            tokens_.clear();
            tokens_.push_back(keywordToken);
            SceneToken token;
            while (words.Next(&token, &problem)) tokens_.push_back(token);
            if (!problem.empty()) return Bad(problem, error);
        }

        if (form->kind == CommandKind::Document) {
            bool handled = false;
            // A document command is read before the order is checked, so a malformed late one
            // reports its own fault first.
            if (!ReadProfileCommand(keyword, tokens_, &profile_, &handled, &problem))
                return Bad(problem, error);
            if (drawing_)
                return Bad(keyword + " must come before the first drawing command", error);
            // Only window, origin and mm-per-pixel affect the window check, so a later window
            // fault is reported at the last of those lines.
            if (form->op != SceneOp::Paper && form->op != SceneOp::Document)
                profileLine_ = lineNumber_;
            continue;
        }

        // At the first attribute or drawing command the limit is fixed and the window is checked.
        // After this, no document command is accepted.
        if (!drawing_) {
            limit_ = CoordinateLimit(profile_);
            if (!WindowWithin(profile_, limit_, &problem)) {
                lineNumber_ = profileLine_;
                return Bad(problem, error);
            }
            drawing_ = true;
        }
        // Reset keeps the command's storage but clears the previous command's values.
        Reset(command);
        command->op = form->op;
        command->kind = form->kind;
        command->line = lineNumber_;
        const bool read = points ? ReadPoints(*form, &words, limit_, command, &problem)
                                 : ReadFixed(*form, tokens_, limit_, command, &problem);
        if (!read) return Bad(problem, error);
        switch (command->op) {
        case SceneOp::Ellipse:
        case SceneOp::EllipticalArc:
        case SceneOp::EllipticalArcClose:
            if (!EllipseSpans(*command))
                return Bad(keyword + ": the conjugate points lie on one line with the centre", error);
            break;
        case SceneOp::Image:
            // The sizes must both be 0 or both be nonzero: "0 5" is refused.
            if ((command->imageWidth == 0) != (command->imageHeight == 0))
                return Bad("image: width and height must both be 0 (the image's own size) or "
                            "both above 0", error);
            break;
        // Clips and levels are counted so that an unclip or a level-end never outnumbers what it
        // closes. A clip or level still open at the end is not reported here.
        case SceneOp::Clip: ++openClips_; break;
        case SceneOp::Unclip:
            if (openClips_ == 0) return Bad("unclip without a clip", error);
            --openClips_;
            break;
        case SceneOp::LevelStart: ++openLevels_; break;
        case SceneOp::LevelEnd:
            if (openLevels_ == 0)
                return Bad("level-end without a level-start", error);
            --openLevels_;
            break;
        default: break;
        }
        return ParseStep::Command;
    }
    // A scene with no drawing command still has its window checked at the end. drawing_ is then
    // set, so a later call returns End without checking again.
    if (!drawing_ && !WindowWithin(profile_, CoordinateLimit(profile_), &problem)) {
        lineNumber_ = profileLine_;
        return Bad(problem, error);
    }
    drawing_ = true;
    return ParseStep::End;
}

// Parses a whole text into *out, copying each command as it is returned. On a fault, *out keeps
// the commands read before it, and its profile stays at the defaults.
bool ParseScene(const std::string& text, const std::string& name, Scene* out, std::string* error) {
    *out = Scene();
    out->name = name;
    TextInput input(text);
    SceneParser parser(&input, name);
    SceneCommand command;
    for (;;) {
        const ParseStep step = parser.Next(&command, error);
        if (step == ParseStep::End) break;
        if (step != ParseStep::Command) return false;
        out->commands.push_back(command);
    }
    out->profile = parser.Profile();
    return true;
}
