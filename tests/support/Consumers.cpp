/*
 * Runs the installed consumer programs through the shell, each under a two-minute limit with its
 * output and error text captured together, and turns their reports into gtest assertion results.
 * ReadDeclaredBox is the shared parser: most checks first read the header's two boxes, then
 * compare what a tool reports with them. The host-page check builds PostScript pages around the
 * figure and compares their renders pixel by pixel. EveryConsumerTakesIt chains the checks and
 * stops at the first failure.
 */
#include "support/Consumers.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/Ghostscript.h"
#include "support/Harness.h"

namespace {
// Every run has a time limit: a hung interpreter is a failure, not a hang.
const char* const kTimeLimit = "timeout 120 ";

// Runs a shell command; its output and error text together, and its status.
int Run(const std::string& command, std::string* output) {
    // Standard error is merged into the captured text and standard input is /dev/null, so a tool
    // that waits for input ends at once; the timeout prefix makes a hung tool exit with a status
    // instead of blocking the test.
    FILE* pipe = popen((kTimeLimit + command + " 2>&1 </dev/null").c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, n);
    const int status = pclose(pipe);
    if (output) *output = text;
    // A tool killed by a signal gives -1; a run stopped by the time limit still exits normally,
    // with timeout's own status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Installed(const std::string& check) {
    // Only the exit status counts; all output is discarded.
    return std::system((check + " >/dev/null 2>&1").c_str()) == 0;
}

bool HasErrorText(const std::string& log) {
    // Matches "Error" or "error" anywhere, so a warning that contains the word also fails a check.
    return log.find("Error") != std::string::npos || log.find("error") != std::string::npos;
}

// The first "%%HiResBoundingBox:" line of a text (the bbox device's report).
bool ReadHiRes(const std::string& text, double v[4]) {
    const size_t at = text.find("%%HiResBoundingBox:");
    if (at == std::string::npos) return false;
    // 19 is the length of "%%HiResBoundingBox:", so parsing starts just after the colon.
    std::istringstream in(text.substr(at + 19));
    return static_cast<bool>(in >> v[0] >> v[1] >> v[2] >> v[3]);
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }
} // namespace

DeclaredBox ReadDeclaredBox(const std::string& document) {
    DeclaredBox box;
    // With no "%%EndComments", find gives npos and the whole document is searched.
    const size_t end = document.find("%%EndComments");
    const std::string header = document.substr(0, end);
    // The leading newline ties each match to the start of a line and keeps "%%BoundingBox:" from
    // matching inside "%%HiResBoundingBox:"; 15 and 20 are the lengths of the two patterns.
    const size_t at = header.find("\n%%BoundingBox:");
    const size_t hi = header.find("\n%%HiResBoundingBox:");
    if (at == std::string::npos || hi == std::string::npos) return box;
    std::istringstream in(header.substr(at + 15));
    std::istringstream inHi(header.substr(hi + 20));
    // A box that is not four numbers, such as "(atend)", fails the read and leaves found false.
    box.found = static_cast<bool>(in >> box.llx >> box.lly >> box.urx >> box.ury) &&
                static_cast<bool>(inHi >> box.hiLlx >> box.hiLly >> box.hiUrx >> box.hiUry);
    return box;
}

bool ConsumersAvailable(std::string* missing) {
    // Tools are checked in this order; the first absent one is the one reported.
    const std::pair<const char*, const char*> tools[] = {
        {"Ghostscript (gs)", "gs --version"},
        {"ps2pdf", "command -v ps2pdf"},
        {"pdfinfo (poppler-utils)", "command -v pdfinfo"},
        {"epstool", "command -v epstool"},
        {"Pillow for /usr/bin/python3 (python3-pil)", "/usr/bin/python3 -c 'import PIL'"}};
    for (const auto& tool : tools) {
        if (!Installed(tool.second)) {
            if (missing) *missing = tool.first;
            return false;
        }
    }
    return true;
}

bool PdftotextAvailable() { return Installed("command -v pdftotext"); }

::testing::AssertionResult GhostscriptTakesIt(const std::string& path) {
    std::string log;
    const int status =
        Run("gs -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " + Quoted(path), &log);
    if (status != 0 || HasErrorText(log))
        return ::testing::AssertionFailure() << "gs (without -q) exited " << status << ":\n"
                                             << log;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CroppedPdfHasBoxSize(const std::string& path,
                                                const std::string& pdfPath) {
    const DeclaredBox box = ReadDeclaredBox(ReadFile(path));
    if (!box.found) return ::testing::AssertionFailure() << "no box in the header";
    TempPath pdf(".pdf");
    // Without a pdfPath, the PDF goes to a temporary path.
    const std::string out = pdfPath.empty() ? pdf.str() : pdfPath;
    std::string log;
    int status = Run("ps2pdf -dEPSCrop " + Quoted(path) + " " + Quoted(out), &log);
    if (status != 0 || HasErrorText(log))
        return ::testing::AssertionFailure() << "ps2pdf -dEPSCrop exited " << status << ":\n"
                                             << log;
    status = Run("pdfinfo " + Quoted(out), &log);
    // pdfinfo prints "Page size: W x H pts"; 10 and 6 skip "Page size:" and "Pages:", and x takes
    // the "x" between the two numbers.
    const size_t at = log.find("Page size:");
    const size_t pages = log.find("Pages:");
    double width = 0, height = 0;
    int count = 0;
    std::string x;
    if (status != 0 || at == std::string::npos || pages == std::string::npos ||
        !(std::istringstream(log.substr(at + 10)) >> width >> x >> height) ||
        !(std::istringstream(log.substr(pages + 6)) >> count))
        return ::testing::AssertionFailure() << "pdfinfo cannot read the PDF:\n" << log;
    // The crop takes the hi-res box, where there is one.
    const double boxWidth = box.hiUrx - box.hiLlx, boxHeight = box.hiUry - box.hiLly;
    // Example: a hi-res box of 0.5 0.5 200.3 100.2 needs a single page within 1 pt of 199.8 x
    // 99.7.
    if (count != 1 || std::fabs(width - boxWidth) > 1.0 || std::fabs(height - boxHeight) > 1.0)
        return ::testing::AssertionFailure() << count << " page(s) of " << width << " x "
                                             << height << " pt; the box is " << boxWidth
                                             << " x " << boxHeight << " pt";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult InkWithinBox(const std::string& path, unsigned tightSides) {
    const DeclaredBox box = ReadDeclaredBox(ReadFile(path));
    if (!box.found) return ::testing::AssertionFailure() << "no box in the header";
    // The device sees only the page: a page round the declared box with a
    // margin, moved so that ink anywhere near the box lands on it.
    const int margin = 100;
    // Example: a box of 50 60 250 160 gives a 400 x 300 page and offsets of 50 and 40, which put
    // the box's lower left corner at (100, 100) on the page.
    const long offsetX = margin - static_cast<long>(box.llx);
    const long offsetY = margin - static_cast<long>(box.lly);
    std::ostringstream command;
    command << "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox -c '<</PageSize ["
            << static_cast<long>(box.urx) - box.llx + 2 * margin << " "
            << static_cast<long>(box.ury) - box.lly + 2 * margin << "] /PageOffset [" << offsetX
            << " " << offsetY << "]>> setpagedevice' -f " << Quoted(path);
    std::string log;
    const int status = Run(command.str(), &log);
    double ink[4];
    if (status != 0 || !ReadHiRes(log, ink))
        return ::testing::AssertionFailure() << "the bbox device exited " << status << ":\n"
                                             << log;
    // A page without ink (nothing drawn, or white only) measures as nothing.
    if (ink[0] == 0 && ink[1] == 0 && ink[2] == 0 && ink[3] == 0) {
        if (tightSides != 0) return ::testing::AssertionFailure() << "the bbox device found no ink";
        return ::testing::AssertionSuccess();
    }
    // Subtracting the offset turns the bbox device's page coordinates back into the figure's own.
    ink[0] -= offsetX;
    ink[2] -= offsetX;
    ink[1] -= offsetY;
    ink[3] -= offsetY;
    // The device measures at its own resolution: a few hundredths of a
    // point of slack.
    const double slack = 0.05;
    const double declared[4] = {static_cast<double>(box.llx), static_cast<double>(box.lly),
                                static_cast<double>(box.urx), static_cast<double>(box.ury)};
    const double hiRes[4] = {box.hiLlx, box.hiLly, box.hiUrx, box.hiUry};
    const char* names[4] = {"left", "bottom", "right", "top"};
    std::ostringstream faults;
    for (int i = 0; i < 4; ++i) {
        // Croppers cut at the hi-res box: it too holds all the ink.
        const double beyondHiRes = i < 2 ? hiRes[i] - ink[i] : ink[i] - hiRes[i];
        if (beyondHiRes > slack)
            faults << "ink beyond the hi-res box's " << names[i] << " side by " << beyondHiRes
                   << "; ";
        const bool low = i < 2;
        const double beyond = low ? declared[i] - ink[i] : ink[i] - declared[i];
        if (beyond > slack) faults << "ink beyond the " << names[i] << " side by " << beyond << "; ";
        // Bit i of tightSides is side i in left, bottom, right, top order, matching Side; on such
        // a side, a declared left of 10 with ink starting at 12 gives -beyond of 2, which is too
        // loose.
        if ((tightSides >> i) & 1u) {
            if (-beyond > 1.0)
                faults << "the " << names[i] << " side " << -beyond << " pt beyond the ink; ";
        }
    }
    // All four sides are checked before anything is reported, so one failure lists every fault.
    if (!faults.str().empty())
        return ::testing::AssertionFailure()
               << faults.str() << "declared " << box.llx << " " << box.lly << " " << box.urx
               << " " << box.ury << ", ink " << ink[0] << " " << ink[1] << " " << ink[2] << " "
               << ink[3];
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult EpstoolPasses(const std::string& path) {
    std::string log;
    const int status = Run("epstool --test-eps " + Quoted(path), &log);
    // The check needs both exit 0 and the word PASS in the output.
    if (status != 0 || log.find("PASS") == std::string::npos)
        return ::testing::AssertionFailure() << "epstool --test-eps exited " << status << ":\n"
                                             << log;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PillowOpensAtBoxSize(const std::string& path) {
    const DeclaredBox box = ReadDeclaredBox(ReadFile(path));
    if (!box.found) return ::testing::AssertionFailure() << "no box in the header";
    std::string log;
    // The script prints the loaded image's width and height; they must equal the integer box's
    // size exactly.
    const int status = Run("/usr/bin/python3 -c 'import sys; from PIL import Image; "
                           "im = Image.open(sys.argv[1]); im.load(); print(*im.size)' " +
                               Quoted(path),
                           &log);
    int width = -1, height = -1;
    if (status != 0 || !(std::istringstream(log) >> width >> height))
        return ::testing::AssertionFailure() << "Pillow exited " << status << ":\n" << log;
    if (width != box.urx - box.llx || height != box.ury - box.lly)
        return ::testing::AssertionFailure() << "Pillow opens it at " << width << " x " << height
                                             << "; the box is " << box.urx - box.llx << " x "
                                             << box.ury - box.lly;
    return ::testing::AssertionSuccess();
}

namespace {
// The host page: a red square before the figure and a blue one after it; the
// figure is scaled into the square from (100, 100) to (400, 400). With
// `redefine`, the page first redefines operators the figure names: paths,
// strokes, and the filter a compressed image is read through.
std::string HostPage(const std::string& figure, const DeclaredBox& box, bool redefine) {
    // Each side is at least 1, so an empty box cannot divide by zero; s fits the larger side into
    // 300 pt, so a 200 x 100 box gives s = 1.5 and fills 300 x 150.
    const double w = std::max(1, box.urx - box.llx), h = std::max(1, box.ury - box.lly);
    const double s = std::min(300.0 / w, 300.0 / h);
    std::ostringstream page;
    page << "%!PS-Adobe-3.0\n";
    // The redefinitions discard the coordinates of moveto and lineto, make stroke only clear the
    // path and make filter drop its operand, so a figure that reaches these names through the
    // page's dictionaries would draw differently.
    if (redefine)
        page << "/moveto { pop pop 0 0 systemdict /moveto get exec } def\n"
                "/lineto { pop pop 0 0 systemdict /lineto get exec } def\n"
                "/stroke { systemdict /newpath get exec } def\n"
                "/filter { pop } def\n";
    // BeginEPSF saves the state, makes showpage do nothing and resets the colour, line and dash
    // settings; EndEPSF pops any operands and dictionaries the figure left behind and restores the
    // state. The squares cover 20..80 and 450..510.
    page << "/BeginEPSF { /b4_Inc_state save def /dict_count countdictstack def\n"
            "  /op_count count 1 sub def userdict begin /showpage { } def\n"
            "  0 setgray 0 setlinecap 1 setlinewidth 0 setlinejoin 10 setmiterlimit\n"
            "  [ ] 0 setdash newpath } bind def\n"
            "/EndEPSF { count op_count sub {pop} repeat\n"
            "  countdictstack dict_count sub {end} repeat b4_Inc_state restore } bind def\n"
            "1 0 0 setrgbcolor 20 20 60 60 rectfill\n"
            "BeginEPSF\n"
         << "100 100 translate " << s << " " << s << " scale " << -box.llx << " " << -box.lly
         << " translate\n"
            "%%BeginDocument: figure.eps\n"
         << figure << "\n%%EndDocument\n"
         << "EndEPSF\n"
            "0 0 1 setrgbcolor 450 450 60 60 rectfill\n"
            "showpage\n";
    return page.str();
}
} // namespace

::testing::AssertionResult HostPageKeepsItsDrawing(const std::string& path) {
    const std::string figure = ReadFile(path);
    const DeclaredBox box = ReadDeclaredBox(figure);
    if (!box.found) return ::testing::AssertionFailure() << "no box in the header";
    Picture alone, embedded, redefined;
    // All three pages render at 72 dpi, one pixel a point, so page coordinates and pixels line up.
    auto render = [](const std::string& page, Picture* picture) {
        return RenderDocument(page, 72, picture);
    };
    ::testing::AssertionResult r = render(HostPage("", box, false), &alone);
    if (r) r = render(HostPage(figure, box, false), &embedded);
    if (r) r = render(HostPage(figure, box, true), &redefined);
    if (!r) return r;
    if (alone.width != embedded.width || alone.height != embedded.height)
        return ::testing::AssertionFailure() << "the page changed size";
    // Outside the figure's place (and a pixel of rounding round it), every
    // pixel is the page's own.
    int changed = 0, differs = 0;
    for (int y = 0; y < alone.height; ++y) {
        for (int x = 0; x < alone.width; ++x) {
            // Pixel centres are taken in PostScript's upward y; the inside test spans 99..401,
            // which is the figure's square from 100 to 400 plus a pixel on each side.
            const double px = x + 0.5, py = alone.height - y - 0.5;
            const bool inside = px > 99 && px < 401 && py > 99 && py < 401;
            if (!inside && !(alone.At(x, y) == embedded.At(x, y))) ++changed;
            // differs counts every pixel, inside the figure too, since the redefining page must
            // match the plain one everywhere.
            if (!(embedded.At(x, y) == redefined.At(x, y))) ++differs;
        }
    }
    // The red square drawn before the figure and the blue one drawn after it must keep their exact
    // colours, with tolerance 0, in the page that holds the figure.
    if (!NearColour(embedded.AtPoint(40, 40), Rgb8{255, 0, 0}, 0) ||
        !NearColour(embedded.AtPoint(480, 480), Rgb8{0, 0, 255}, 0) || changed != 0)
        return ::testing::AssertionFailure()
               << changed << " pixels of the page outside the figure changed; before "
               << embedded.AtPoint(40, 40) << ", after " << embedded.AtPoint(480, 480);
    if (differs != 0)
        return ::testing::AssertionFailure()
               << differs
               << " pixels differ where the page redefined moveto, lineto, stroke, filter";
    return ::testing::AssertionSuccess();
}

std::string PdfText(const std::string& pdfPath) {
    std::string text;
    // The exit status is ignored, and the text also holds anything pdftotext wrote to standard
    // error.
    Run("pdftotext -layout " + Quoted(pdfPath) + " -", &text);
    return text;
}

::testing::AssertionResult EveryConsumerTakesIt(const std::string& path) {
    ::testing::AssertionResult r = GhostscriptTakesIt(path);
    // Each check runs only while the previous one passed, so the first failure is the one
    // returned; the cropped PDF goes to a temporary path.
    if (r) r = CroppedPdfHasBoxSize(path);
    if (r) r = EpstoolPasses(path);
    if (r) r = PillowOpensAtBoxSize(path);
    if (r) r = HostPageKeepsItsDrawing(path);
    return r;
}
