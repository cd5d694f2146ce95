// psdraw's scene language: what each line becomes, and the exact message
// for each kind of fault.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "psdraw/SceneDocument.h"
#include "psdraw/SceneParser.h"
#include "psdraw/ScenePlayer.h"
#include "support/Harness.h"

namespace {
// The fields a command sets, by name, in a fixed order; fields left at
// their defaults are not shown.
std::string Fields(const SceneCommand& c) {
    // Each shown field is appended as "name values", and the pieces are joined with ", ".
    std::string out;
    auto add = [&out](const std::string& field) { out += (out.empty() ? "" : ", ") + field; };
    auto point = [](IntPtT p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    // A colour is shown only when some channel is non-zero, so black never appears.
    if (c.color.red || c.color.green || c.color.blue)
        add("color " + std::to_string(c.color.red) + " " + std::to_string(c.color.green) + " " +
            std::to_string(c.color.blue));
    // A value of 0 is left out: "edge-join mitre" parses to 0 and so shows nothing.
    if (c.value) add("value " + std::to_string(c.value));
    if (!c.points.empty()) {
        std::string points = "points";
        for (IntPtT p : c.points) points += " " + point(p);
        add(points);
    }
    if (!c.flags.empty()) {
        std::string flags = "flags";
        for (DrwEdgeFT f : c.flags) flags += " " + std::to_string(static_cast<int>(f));
        add(flags);
    }
    // The table fixes the order centre, u, v, from, to, at. A point at 0 0 is left out.
    const std::pair<const char*, const IntPtT*> points[] = {
        {"center", &c.center}, {"u", &c.axisU}, {"v", &c.axisV}, {"from", &c.from},
        {"to", &c.to},         {"at", &c.at}};
    for (const auto& p : points) {
        // The radius is printed on reaching the "u" entry whatever u holds, which puts it right
        // after the centre: "center 1 2, radius 100, from 100 0, ...".
        if (p.first == std::string("u") && c.radius) add("radius " + std::to_string(c.radius));
        if (p.second->x || p.second->y) add(std::string(p.first) + " " + point(*p.second));
    }
    if (c.closure) add("closure " + std::to_string(c.closure));
    if (c.rect.x0 || c.rect.y0 || c.rect.x1 || c.rect.y1)
        add("rect " + std::to_string(c.rect.x0) + " " + std::to_string(c.rect.y0) + " " +
            std::to_string(c.rect.x1) + " " + std::to_string(c.rect.y1));
    if (c.textHeight) add("height " + std::to_string(c.textHeight));
    if (c.textAngle) add("angle " + std::to_string(c.textAngle));
    // Both sizes are shown when either is set.
    if (c.imageWidth || c.imageHeight)
        add("size " + std::to_string(c.imageWidth) + " " + std::to_string(c.imageHeight));
    if (c.level) add("level " + std::to_string(c.level));
    return out;
}

// One line of scene text with the op, the kind and the Fields text it must parse to.
struct GoodLine {
    const char* line;
    SceneOp op;
    CommandKind kind;
    const char* fields;
};

const CommandKind kAttribute = CommandKind::Attribute, kDrawing = CommandKind::Drawing;

// Names are matched without regard to case ("LINE-TYPE Dashed" gives 1), and a leading '+' is
// accepted. polygon-set triples split into points and flags, and a trailing '#' comment is
// dropped. A bare level-start leaves level 0, which shows nothing.
const GoodLine kGoodLines[] = {
    {"line-color 255 128 0", SceneOp::LineColor, kAttribute, "color 255 128 0"},
    {"LINE-TYPE Dashed", SceneOp::LineType, kAttribute, "value 1"},
    {"line-type 13", SceneOp::LineType, kAttribute, "value 13"},
    {"edge-type invisible", SceneOp::EdgeType, kAttribute, "value 99"},
    {"line-join bevel", SceneOp::LineJoin, kAttribute, "value 4"},
    {"edge-join mitre", SceneOp::EdgeJoin, kAttribute, ""},
    {"edge-visible on", SceneOp::EdgeVisible, kAttribute, "value 1"},
    {"line-width 3", SceneOp::LineWidth, kAttribute, "value 3"},
    {"fill-style hatch", SceneOp::FillStyle, kAttribute, "value 3"},
    {"hatch-style diagonal-cross", SceneOp::HatchStyle, kAttribute, "value 6"},
    {"marker-color 1 2 3", SceneOp::MarkerColor, kAttribute, "color 1 2 3"},
    {"polyline 0 0 +10 -10", SceneOp::Polyline, kDrawing, "points 0 0 10 -10"},
    {"fill-polygon 0 0 10 0 5 5", SceneOp::FillPolygon, kDrawing, "points 0 0 10 0 5 5"},
    {"polygon-set 0 0 1 100 0 1 50 80 3", SceneOp::PolygonSet, kDrawing,
     "points 0 0 100 0 50 80, flags 1 1 3"},
    {"filled-circle -40000 40000 7", SceneOp::FilledCircle, kDrawing,
     "center -40000 40000, radius 7"},
    {"arc 1 2 30 0 90", SceneOp::Arc, kDrawing, "center 1 2, radius 30"},
    {"arc-close 1 2 100 100 0 50 50 pie", SceneOp::ArcClose, kDrawing,
     "center 1 2, radius 100, from 100 0, to 50 50, closure 2"},
    {"elliptical-arc-close 1 2 10 0 0 5 3 3 0 -7 chord", SceneOp::EllipticalArcClose, kDrawing,
     "center 1 2, u 10 0, v 0 5, from 3 3, to 0 -7, closure 1"},
    {"clip 10 20 110 220   # a trailing comment", SceneOp::Clip, kDrawing, "rect 10 20 110 220"},
    {"erase 0 0 50 30", SceneOp::Erase, kDrawing, "rect 0 0 50 30"},
    {"text 10 20 12 -90 \"a\"", SceneOp::Text, kDrawing, "at 10 20, height 12, angle -90"},
    {"image 5 6 10 20 logo.png", SceneOp::Image, kDrawing, "at 5 6, size 10 20"},
    {"level-start", SceneOp::LevelStart, kDrawing, ""},
    {"level-start 7", SceneOp::LevelStart, kDrawing, "level 7"},
};

// EXPECT rather than ASSERT, so a failing parse still returns, with whatever the scene held.
Scene Parse(const std::string& text) {
    Scene scene;
    std::string error;
    EXPECT_TRUE(ParseScene(text, "scene.txt", &scene, &error)) << text << "\n" << error;
    return scene;
}

// Returns the error message and checks that the parse failed.
std::string ParseError(const std::string& text) {
    Scene scene;
    std::string error;
    EXPECT_FALSE(ParseScene(text, "scene.txt", &scene, &error)) << text;
    return error;
}
} // namespace

TEST(SceneParse, EachLineBecomesItsCommandWithNamesTurnedIntoValues) {
    for (const GoodLine& good : kGoodLines) {
        const Scene scene = Parse(good.line);
        ASSERT_EQ(scene.commands.size(), 1u) << good.line;
        EXPECT_EQ(scene.commands[0].op, good.op) << good.line;
        EXPECT_EQ(scene.commands[0].kind, good.kind) << good.line;
        EXPECT_EQ(Fields(scene.commands[0]), good.fields) << good.line;
        EXPECT_EQ(scene.commands[0].line, 1) << good.line;
    }
}

TEST(SceneParse, AnglesTextAndFileNamesKeepWhatWasWritten) {
    const Scene scene = Parse("arc 0 0 10 -45.5 1e2\n"
                              "text 10 20 12 -90 \"a\\\"b\\\\ \xC3\xA9\xE2\x82\xAC\"\n"
                              "image 5 6 0 0 \"my image.png\"\n"
                              "image 5 6 10 20 logo.png\n");
    ASSERT_EQ(scene.commands.size(), 4u);
    EXPECT_EQ(scene.commands[0].startAngle, -45.5);
    EXPECT_EQ(scene.commands[0].endAngle, 100.0);
    EXPECT_EQ(scene.commands[1].text,
              (std::vector<unsigned short>{'a', '"', 'b', '\\', ' ', 0xE9, 0x20AC, 0}));
    EXPECT_EQ(scene.commands[2].path, "my image.png");
    EXPECT_EQ(scene.commands[3].path, "logo.png");
}

// With no profile commands the scene is a figure on paper type 5, 800 x 600 pixels at 0.25 mm a
// pixel.
TEST(SceneParse, ProfileCommandsSetTheDocumentAndDefaultsStandForTheRest) {
    const SceneProfile defaults = Parse("circle 1 1 1").profile;
    EXPECT_FALSE(defaults.page) << "a figure unless the scene asks for a page";
    EXPECT_EQ(defaults.paperType, 5);
    EXPECT_EQ(defaults.widthPixels, 800);
    EXPECT_EQ(defaults.heightPixels, 600);
    EXPECT_EQ(defaults.mmPerPixel, 0.25);

    const SceneProfile set =
        Parse("paper 8.5 11 in\nwindow 1000 500\norigin -10 20\nmm-per-pixel 0.1\n").profile;
    EXPECT_EQ(set.paperType, -1);
    EXPECT_EQ(set.paperWidth, 8.5);
    EXPECT_EQ(set.paperHeight, 11.0);
    EXPECT_EQ(set.mmPerUnit, 25.4);
    EXPECT_EQ(set.widthPixels, 1000);
    EXPECT_EQ(set.heightPixels, 500);
    EXPECT_EQ(set.originX, -10);
    EXPECT_EQ(set.originY, 20);
    EXPECT_EQ(set.mmPerPixel, 0.1);
    EXPECT_EQ(Parse("paper A3").profile.paperType, 6);
    EXPECT_EQ(Parse("paper letter").profile.paperType, 0);
    EXPECT_TRUE(Parse("document page\npaper a3").profile.page);
    EXPECT_FALSE(Parse("document page\ndocument figure").profile.page);
}

// Coordinate limits come from 10 m (10000 mm) around the origin: 10000 / 0.25 = 40000 pixels by
// default, and 10000 / 10 = 1000 at 10 mm a pixel. At 0.001 mm a pixel the figure would be
// 10000000, so the 1000000-pixel cap applies instead. Similarly, 400 in is refused because 10000 /
// 25.4 = 393.701. 1e999 is reported as out of range rather than as not finite.
TEST(SceneParse, FaultsNameTheFileTheLineAndWhatIsWrong) {
    struct BadLine {
        const char* text;
        const char* message;
    };
    const BadLine cases[] = {
        {"polyine 10 10 20 20", "scene.txt:1: unknown command 'polyine'"},
        {"circle 10 20", "scene.txt:1: circle needs 3 numbers, got 2"},
        {"circle 10 20 ten", "scene.txt:1: circle: r must be a whole number, got 'ten'"},
        {"circle 10 20 2.5", "scene.txt:1: circle: r must be a whole number, got '2.5'"},
        {"circle 10 20 -5", "scene.txt:1: circle: r must be 0 to 40000, got -5"},
        {"circle 99999999999999999999 0 1",
         "scene.txt:1: circle: cx must be -40000 to 40000, got 99999999999999999999"},
        // Drawings stay within 10 m of the origin on the page, and 1000000 pixels.
        {"mm-per-pixel 10\ncircle 1001 0 5",
         "scene.txt:2: circle: cx must be -1000 to 1000, got 1001"},
        {"mm-per-pixel 0.001\ncircle 0 -1000001 5",
         "scene.txt:2: circle: cy must be -1000000 to 1000000, got -1000001"},
        {"window 50000 10\norigin -5 0\ncircle 1 1 1",
         "scene.txt:2: the window must lie within -40000 to 40000 pixels (10 m from the origin "
         "at 0.25 mm a pixel)"},
        {"window 800 600\nmm-per-pixel 50",
         "scene.txt:2: the window must lie within -200 to 200 pixels (10 m from the origin at "
         "50 mm a pixel)"},
        {"polyline 1 2 3", "scene.txt:1: polyline needs x y pairs, got 3 numbers"},
        {"polyline 1 2", "scene.txt:1: polyline needs at least 2 points, got 1"},
        {"filled-polygon 0 0 1 1", "scene.txt:1: filled-polygon needs at least 3 points, got 2"},
        {"polygon-set 0 0 1 10 0 1 10 10",
         "scene.txt:1: polygon-set needs x y flag triples, got 8 numbers"},
        {"polygon-set 0 0 1 10 0 1 10 10 4",
         "scene.txt:1: polygon-set: flag must be 0 to 3, got 4"},
        {"line-color 255 0 256", "scene.txt:1: line-color: b must be 0 to 255, got 256"},
        {"line-width 20000", "scene.txt:1: line-width: width must be 0 to 10000, got 20000"},
        {"line-type dahsed",
         "scene.txt:1: line-type: 'dahsed' is not a line type (solid, dashed, phantom, "
         "centerline, dotted, invisible or 0 to 99)"},
        {"edge-join 5",
         "scene.txt:1: edge-join: '5' is not a join (mitre, round, bevel or 0 to 4)"},
        {"edge-visible maybe", "scene.txt:1: edge-visible: 'maybe' is not on or off"},
        {"arc 0 0 10 0 nan", "scene.txt:1: arc: end must be a finite number, got nan"},
        {"arc 0 0 10 -inf 0", "scene.txt:1: arc: start must be a finite number, got -inf"},
        {"arc 0 0 10 0 4000",
         "scene.txt:1: arc: end must be at least -3600 and at most 3600, got 4000"},
        {"arc 0 0 10 0 1e999",
         "scene.txt:1: arc: end must be at least -3600 and at most 3600, got 1e999"},
        {"arc 0 0 10 0 1,5", "scene.txt:1: arc: end must be a number, got '1,5'"},
        {"arc-close 0 0 10 10 0 0 10",
         "scene.txt:1: arc-close needs 8 arguments (cx cy r sx sy ex ey close), got 7"},
        {"arc-close 0 0 10 10 0 0 10 wedge",
         "scene.txt:1: arc-close: 'wedge' is not a close type (open, chord, pie, full or 0 to 3)"},
        {"ellipse 5 5 15 5 25 5",
         "scene.txt:1: ellipse: the conjugate points lie on one line with the centre"},
        {"text 10 10 12 0 hello",
         "scene.txt:1: text: the string must be in double quotes, got 'hello'"},
        {"text 10 10 12 0 \"open", "scene.txt:1: unterminated string"},
        {"text 10 10 12 0 \"a\\n\"", "scene.txt:1: unknown escape '\\n' in a string"},
        {"text 10 10 12 0 \"a\"b", "scene.txt:1: a string must be followed by a space"},
        {"circle 1 2 3\"x\"", "scene.txt:1: a string must start a word: '3\"'"},
        {"text 10 10 12 0 \"\xC5\x81\xC3\xB3\"",
         "scene.txt:1: text: character U+0141 cannot be shown (text takes ASCII, Latin-1 and the "
         "Windows-1252 characters)"},
        {"text 10 10 12 0 \"\xC2\x80\"",
         "scene.txt:1: text: character U+0080 cannot be shown (text takes ASCII, Latin-1 and the "
         "Windows-1252 characters)"},
        {"text 10 10 12 0 \"\xF0\x9F\x98\x80\"",
         "scene.txt:1: text: character U+1F600 cannot be shown (text takes ASCII, Latin-1 and "
         "the Windows-1252 characters)"},
        {"text 10 10 12 0 \"\xFF\"", "scene.txt:1: text: the string is not valid UTF-8"},
        {"text 10 10 12 0 \"\xC0\xA1\"", "scene.txt:1: text: the string is not valid UTF-8"},
        {"text 10 10 0 0 \"a\"", "scene.txt:1: text: height must be 1 to 40000, got 0"},
        {"text 10 10 12 361 \"a\"", "scene.txt:1: text: angle must be -360 to 360, got 361"},
        {"image 0 0 10 0 a.png",
         "scene.txt:1: image: width and height must both be 0 (the image's own size) or both "
         "above 0"},
        {"image 0 0 20000 10 a.png", "scene.txt:1: image: width must be 0 to 16384, got 20000"},
        {"image 0 0 1 1 \"\"", "scene.txt:1: image: the file name is empty"},
        {"clip 0 0 10 10 5", "scene.txt:1: clip needs 4 numbers, got 5"},
        {"unclip", "scene.txt:1: unclip without a clip"},
        {"unclip 3", "scene.txt:1: unclip takes no arguments, got 1"},
        {"level-end", "scene.txt:1: level-end without a level-start"},
        {"level-start 1 2", "scene.txt:1: level-start takes at most 1 argument (n), got 2"},
        {"paper a5",
         "scene.txt:1: paper: 'a5' is not a paper (letter, tabloid, ansi-c, ansi-d, ansi-e, a4, "
         "a3, a2, a1, a0)"},
        {"paper 210 297", "scene.txt:1: paper needs a paper name or 3 arguments (width height "
                          "unit), got 2"},
        {"paper 210 297 furlong", "scene.txt:1: paper: 'furlong' is not a unit (mm, cm, in, pt)"},
        {"paper 0 297 mm", "scene.txt:1: paper: width must be above 0 and at most 10000, got 0"},
        {"paper 30 1 m", "scene.txt:1: paper: 'm' is not a unit (mm, cm, in, pt)"},
        {"paper 400 1 in",
         "scene.txt:1: paper: width must be above 0 and at most 393.701, got 400"},
        {"window 0 600", "scene.txt:1: window: the width and height must be at least 1"},
        {"origin 0 2000000", "scene.txt:1: origin: y must be -1000000 to 1000000, got 2000000"},
        {"mm-per-pixel -1",
         "scene.txt:1: mm-per-pixel: the pixel size must be above 0 and at most 100, got -1"},
        {"circle 1 2 3\npaper a4", "scene.txt:2: paper must come before the first drawing command"},
        {"document sheet", "scene.txt:1: document needs 'page' or 'figure'"},
        {"document", "scene.txt:1: document needs 'page' or 'figure'"},
        {"document \"page\"", "scene.txt:1: document needs 'page' or 'figure'"},
        {"circle 1 2 3\ndocument page",
         "scene.txt:2: document must come before the first drawing command"},
        {"clip 0 0 9 9\nunclip\nunclip", "scene.txt:3: unclip without a clip"},
        {"# a header\r\n\r\ncircle 1 2 3 # fine\r\ncircle 1 2\r\n",
         "scene.txt:4: circle needs 3 numbers, got 2"},
    };
    // Every case must fail with exactly its message.
    for (const BadLine& bad : cases) EXPECT_EQ(ParseError(bad.text), bad.message);
}

// The parser hands out one command at a time, the document commands before
// the first already folded into the profile.
TEST(SceneParse, CommandsComeOneAtATimeWithTheProfileKnownBeforeTheFirst) {
    const std::string text = "window 10 20\nmm-per-pixel 0.5\ncircle 1 1 1\n\n# note\n"
                             "polyline 0 0 9 9\n";
    TextInput input(text);
    SceneParser parser(&input, "scene.txt");
    SceneCommand command;
    std::string error;
    // By the time the first command comes back, the two profile lines have already been applied.
    ASSERT_EQ(parser.Next(&command, &error), ParseStep::Command) << error;
    EXPECT_EQ(command.op, SceneOp::Circle);
    EXPECT_EQ(command.line, 3);
    EXPECT_EQ(parser.Profile().widthPixels, 10);
    EXPECT_EQ(parser.Profile().mmPerPixel, 0.5);
    ASSERT_EQ(parser.Next(&command, &error), ParseStep::Command) << error;
    EXPECT_EQ(command.op, SceneOp::Polyline);
    EXPECT_EQ(command.line, 6);
    // The same command object is reused, so each call must clear fields left over from the last
    // command.
    EXPECT_EQ(command.radius, 0) << "nothing of the circle is left in the command";
    // The end of the input is not an error, so the message stays empty.
    EXPECT_EQ(parser.Next(&command, &error), ParseStep::End);
    EXPECT_EQ(error, "");
}

TEST(SceneParse, ALineLongerThan64MiBIsRefused) {
    const std::string text = "circle 1 1 1\npolyline" + std::string(kMaxSceneLineBytes, ' ') + "\n";
    EXPECT_EQ(ParseError(text), "scene.txt:2: the line is longer than 64 MiB");
}

TEST(SceneParse, RealsReadTheSameUnderADecimalCommaLocale) {
    // A decimal-comma locale: an installed one, or one made with localedef.
    const std::string made = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/psdraw-locales";
    // If no such locale is installed, one is built with localedef in the temporary folder and
    // LOCPATH points setlocale at it.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") &&
        std::system(("mkdir -p " + made + " && localedef -i de_DE -f UTF-8 " + made +
                     "/de_DE.UTF-8 > /dev/null 2>&1").c_str()) == 0) {
        setenv("LOCPATH", made.c_str(), 1);
    }
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma can be had";
    const Scene scene = Parse("mm-per-pixel 0.25\narc 0 0 10 22.5 1e1\n");
    std::string error;
    Scene bad;
    // Under the comma locale "0,25" is still refused and "0.25" still accepted, so the parser
    // reads '.' whatever the locale.
    const bool commaTaken = ParseScene("mm-per-pixel 0,25", "scene.txt", &bad, &error);
    // The C locale is restored before any check, so a failing expectation cannot leave later tests
    // running under the comma locale.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(scene.profile.mmPerPixel, 0.25);
    EXPECT_EQ(scene.commands[0].startAngle, 22.5);
    EXPECT_FALSE(commaTaken);
    EXPECT_EQ(error, "scene.txt:1: mm-per-pixel: the pixel size must be a number, got '0,25'");
}

// The device turns text by whole degrees, truncating what it computes from
// the run's radians: every whole degree must come back as itself.
TEST(ScenePlay, TextAnglesComeBackAsTheWholeDegreesWritten) {
    // 57.29577950560105 is 180/π, so this converts radians back to degrees and truncates, over the
    // whole -360 to 360 range that text angles take.
    for (int degrees = -360; degrees <= 360; ++degrees)
        EXPECT_EQ(std::trunc(TextAngleRadians(degrees) * 57.29577950560105), degrees) << degrees;
}

// A host sends the attributes it changed together, right before the next
// primitive: the context's last colour is written at once, the others when a
// primitive uses them.
TEST(ScenePlay, ASmallSceneGivesExactlyThisPageBody) {
    // In the expected body, the edge colour (blue), the context's last, is written first. Red
    // follows when the polyline uses it, and line width 2 shows as "2.000". The green fill 128/255
    // shows as 0.501961, and its outline uses blue at the 0.300 width, since no edge width was
    // set. Text turns by 90 and back by -90. The clip is a gsave/grestore pair, and erase fills
    // white, then restores 0 setgray.
    const Scene scene = Parse("document page\n"
                              "window 200 100\n"
                              "line-color 255 0 0\n"
                              "line-width 2\n"
                              "edge-color 0 0 255\n"
                              "polyline 10 10 100 10\n"
                              "fill-color 0 128 0\n"
                              "filled-polygon 10 20 60 20 35 60\n"
                              "level-start 3\n"
                              "text 5 80 12 90 \"a(b)\"\n"
                              "level-end\n"
                              "clip 0 0 50 50\n"
                              "erase 0 0 10 10\n"
                              "unclip\n");
    TempPath path(".eps");
    std::string error;
    // false makes the target a file path. With true, the string is run as a shell command.
    ASSERT_TRUE(DrawScene(scene, DocumentOutput{path.str(), false}, &error)) << error;
    const std::string document = ReadFile(path.str());
    // Only the page body is compared, from the page marker up to showpage.
    const size_t begin = document.find("%%Page: 1 1\n");
    const size_t end = document.find("\nshowpage\n");
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(document.substr(begin, end - begin),
              "%%Page: 1 1\n"
              "0.000000 0.000000 1.000000 setrgbcolor\n"
              "1.000000 0.000000 0.000000 setrgbcolor\n"
              "2.000 setlinewidth\n"
              "10 10 M\n"
              "100 10 L\n"
              "S\n"
              "0.000000 0.501961 0.000000 setrgbcolor\n"
              "\n"
              "% Filled polygon fill:\n"
              "10 20 M\n"
              "60 20 L\n"
              "35 60 L\n"
              "eofill\n"
              "newpath\n"
              "0.000000 0.000000 1.000000 setrgbcolor\n"
              "0.300 setlinewidth\n"
              "10 20 M\n"
              "60 20 L\n"
              "35 60 L\n"
              "closepath\n"
              "S\n"
              "\n"
              "%Plot one level\n"
              "0.000000 0.000000 0.000000 setrgbcolor\n"
              "12 /Courier SCF\n"
              "5 80 M\n"
              "90 R\n"
              "(a\\(b\\)) TX\n"
              "newpath\n"
              "-90 R\n"
              "\n"
              "%End one level\n"
              "gsave\n"
              "/ClippingPath\n"
              "  { newpath\n"
              "    0 0 moveto\n"
              "    0 50 lineto\n"
              "    50 50 lineto\n"
              "    50 0 lineto\n"
              "    closepath\n"
              "  } def\n"
              "ClippingPath clip\n"
              "newpath\n"
              "1 setgray\n"
              "0 0 M\n"
              "0 10 L\n"
              "10 10 L\n"
              "10 0 L\n"
              "closepath\n"
              "fill\n"
              "0 setgray\n"
              "%Restore previous clip rectangle\n"
              "grestore\n");
    // 200 pixels at 0.25 mm are 50 mm, or 50 * 72 / 25.4 = 141.73 pt, shown as 142. The 100-pixel
    // height gives 70.87 pt, shown as 71.
    EXPECT_NE(document.find("%%BoundingBox: 0 0 142 71\n"), std::string::npos);
}

TEST(ScenePlay, AFailedOutputIsReportedNotIgnored) {
    const Scene scene = Parse("circle 10 10 5\n");
    std::string error;
    // A file that cannot be created is reported by its path.
    EXPECT_FALSE(DrawScene(scene, DocumentOutput{"/no/such/folder/out.eps", false}, &error));
    EXPECT_EQ(error, "cannot write /no/such/folder/out.eps");
    // A command that exits non-zero fails the draw even after reading all its input.
    EXPECT_FALSE(DrawScene(scene, DocumentOutput{"cat > /dev/null; exit 1", true}, &error));
    EXPECT_EQ(error, "the command 'cat > /dev/null; exit 1' failed");
    // Writing to /dev/full fails, so the command fails and the draw must too; the wording is not
    // checked here.
    EXPECT_FALSE(DrawScene(scene, DocumentOutput{"cat > /dev/full", true}, &error));
}
