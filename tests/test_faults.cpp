// Faults the device survives without taking its host down: a full disk, a
// pipe whose command fails or stops reading, an output path that is a folder,
// a profile whose scale or window is zero, negative or not a number, and host
// calls made out of order. The document stays valid PostScript throughout,
// and a lost document is reported by CloseDevice, never as success.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/Ghostscript.h"
#include "support/Harness.h"

namespace {

// About kilobytes of document: level markers, which every open page takes.
void WriteMuch(IDevice* device, int kilobytes) {
    IDeviceLevel* level = device->CreateDeviceLevel(1);
    const int markers = kilobytes * 1024 / 17; // "\n%Plot one level\n"
    for (int i = 0; i < markers; ++i) level->StartDeviceLevel(static_cast<DevEraseT>(0));
    delete level;
}

// What the host's process and thread know about SIGPIPE.
struct SigpipeState {
    void (*handler)(int);
    bool blocked;
    bool pending;

    static SigpipeState Now() {
        struct sigaction action;
        sigaction(SIGPIPE, nullptr, &action);
        sigset_t mask, pending;
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        sigpending(&pending);
        return SigpipeState{action.sa_handler, sigismember(&mask, SIGPIPE) == 1,
                            sigismember(&pending, SIGPIPE) == 1};
    }
    bool operator==(const SigpipeState& o) const {
        return handler == o.handler && blocked == o.blocked && pending == o.pending;
    }
};

std::ostream& operator<<(std::ostream& os, const SigpipeState& s) {
    return os << "{handler " << (s.handler == SIG_DFL ? "default" : "other") << ", blocked "
              << s.blocked << ", pending " << s.pending << "}";
}

int CountLines(const std::string& text, const std::string& line) {
    int count = 0;
    for (size_t at = 0; (at = text.find("\n" + line + "\n", at)) != std::string::npos; ++at)
        ++count;
    return count;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// The line that holds part (which ends no further than its line feed).
std::string LineWith(const std::string& text, const std::string& part) {
    const size_t at = text.find(part);
    if (at == std::string::npos) return "";
    const size_t begin = text.rfind('\n', at) + 1;
    return text.substr(begin, text.find('\n', at) - begin);
}

} // namespace

// ---- the pipe ----

struct PipeCase {
    const char* name;
    const char* command;
    int kilobytes; // written on top of the page itself
    unsigned short closed;
};

void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.command; }

class PipeFaults : public ::testing::TestWithParam<PipeCase> {};

// A command that fails, or stops reading while the document is still being
// written, costs the document (CloseDevice returns 0) but never the host: no
// SIGPIPE reaches the process, and its signal state is as it was.
TEST_P(PipeFaults, CloseReportsItAndTheHostLivesOn) {
    const PipeCase& c = GetParam();
    const SigpipeState before = SigpipeState::Now();
    Harness h;
    h.OutputTo(c.command, 2);
    ASSERT_EQ(h.device->Connect(nullptr), 1);
    h.window = h.device->CreateDeviceWindow(nullptr, nullptr);
    h.device->StartView(0);
    WriteMuch(h.device, c.kilobytes);
    EXPECT_EQ(h.Close(), c.closed);
    EXPECT_EQ(SigpipeState::Now(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PipeFaults,
    ::testing::Values(PipeCase{"Fails", "|false", 0, 0},
                      PipeCase{"IsNotFound", "|psdevice-no-such-command 2>/dev/null", 0, 0},
                      PipeCase{"ExitsAtOnce", "|true", 4096, 0},
                      PipeCase{"StopsReadingAndExitsWell", "|head -c 100 >/dev/null", 4096, 0},
                      PipeCase{"ExitsWithAnErrorMidway", "|head -c 100 >/dev/null; exit 2", 4096,
                               0},
                      PipeCase{"ReadsItAll", "|cat >/dev/null", 4096, 1}),
    [](const ::testing::TestParamInfo<PipeCase>& info) { return info.param.name; });

// A host that blocks SIGPIPE itself keeps it blocked, and a SIGPIPE of its own
// that was pending stays pending: the device takes back only what it raised.
TEST(PipeFault, AHostsOwnSigpipeIsLeftAlone) {
    sigset_t pipeOnly, previous;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);

    for (const bool hostsOwnPending : {false, true}) {
        if (hostsOwnPending) pthread_kill(pthread_self(), SIGPIPE);
        Harness h;
        h.OutputTo("|true", 2);
        h.Open();
        WriteMuch(h.device, 4096);
        EXPECT_EQ(h.Close(), 0);
        const SigpipeState after = SigpipeState::Now();
        EXPECT_TRUE(after.blocked);
        EXPECT_EQ(after.pending, hostsOwnPending);
    }

    const timespec noWait{0, 0};
    while (sigtimedwait(&pipeOnly, nullptr, &noWait) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// ---- the file ----

// /dev/full takes the open and refuses every write: the disk is full. A short
// document fails at the last flush, a long one in mid-page; either way the
// stream is closed and the loss reported.
TEST(FileFault, AFullDiskIsReportedByClose) {
    for (const int kilobytes : {0, 1024}) {
        SCOPED_TRACE(kilobytes);
        Harness h;
        h.OutputTo("/dev/full");
        ASSERT_EQ(h.device->Connect(nullptr), 1);
        h.window = h.device->CreateDeviceWindow(nullptr, nullptr);
        h.device->StartView(0);
        WriteMuch(h.device, kilobytes);
        EXPECT_EQ(h.Close(), 0);
        EXPECT_FALSE(h.ps->document.Connected());
        EXPECT_EQ(h.Close(), 0);
    }
}

// A folder cannot be opened for writing: Connect reports it, every later call
// writes nothing, and the folder is left as it was.
TEST(FileFault, AFolderAsOutputPathIsRefused) {
    char folder[] = "/tmp/psdevice-folder-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    Harness h;
    h.OutputTo(folder);
    EXPECT_EQ(h.device->Connect(nullptr), 0);
    h.window = h.device->CreateDeviceWindow(nullptr, nullptr);
    h.device->StartView(0);
    IntPtT at{10, 10};
    const unsigned short text[] = {'x', 0};
    DevTxtT run{0, 12, 0.0, 0, text};
    h.device->Text(&at, &run);
    WriteMuch(h.device, 1);
    EXPECT_EQ(h.device->CloseDevice(), 0);
    EXPECT_EQ(rmdir(folder), 0) << "the folder should still be empty";
}

// ---- the profile's scale and window ----

struct ScaleCase {
    const char* name;
    double mmPerPixel;
    int width, height;
    const char* scaleLine;
    const char* box;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class ProfileFaults : public ::testing::TestWithParam<ScaleCase> {};

// The setup states a scale the page can use and the trailer a box whose lower
// left corner is its lower left corner; the page, text included, renders.
//   A zero, tiny or NaN scale is stated as 0.001 point a pixel: the drawing
//   shrinks to a dot at the page's origin. A negative one turns the drawing
//   half a turn about the origin, off the page: the page is blank, and the box
//   states where the drawing went. An infinite or huge scale is held at a
//   million points a pixel. A zero or negative window size changes only the
//   box, which then runs from the origin the other way.
TEST_P(ProfileFaults, TheDocumentStaysValid) {
    REQUIRE_GHOSTSCRIPT();
    const ScaleCase& c = GetParam();
    Harness h;
    h.profile.mmPerPixel = c.mmPerPixel;
    h.profile.widthPixels = c.width;
    h.profile.heightPixels = c.height;
    h.Open();
    IntPtT at{100, 100};
    const unsigned short text[] = {'H', 'i', 0};
    DevTxtT run{0, 12, 0.5, 0, text};
    h.device->Text(&at, &run);
    h.device->EraseArea(0, 0, 50, 50, 0);
    ASSERT_EQ(h.Close(), 1);
    const std::string document = h.Document();
    EXPECT_NE(document.find(std::string("\ngsave\n") + c.scaleLine + "\n"), std::string::npos)
        << LineWith(document, "0 scale\n");
    EXPECT_NE(document.find(std::string("%%Trailer\n%%BoundingBox: ") + c.box + "\n%%EOF\n"),
              std::string::npos)
        << LineWith(document, "%%BoundingBox: 0") << LineWith(document, "%%BoundingBox: -");
    EXPECT_EQ(document.find("nan"), std::string::npos);
    EXPECT_EQ(document.find("inf"), std::string::npos);
    EXPECT_TRUE(RenderDocument(document, 20, nullptr));
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileFaults,
    ::testing::Values(
        ScaleCase{"Usual", 0.25, 800, 600, "0.709 0.709 scale", "0 0 567 425"},
        ScaleCase{"ZeroScale", 0.0, 800, 600, "0.001 0.001 scale", "0 0 1 1"},
        ScaleCase{"TinyScale", 1e-9, 800, 600, "0.001 0.001 scale", "0 0 1 1"},
        ScaleCase{"NaNScale", kNaN, 800, 600, "0.001 0.001 scale", "0 0 1 1"},
        ScaleCase{"NegativeScale", -0.25, 800, 600, "-0.709 -0.709 scale", "-567 -425 0 0"},
        ScaleCase{"TinyNegativeScale", -1e-9, 800, 600, "-0.001 -0.001 scale", "0 0 0 0"},
        ScaleCase{"InfiniteScale", kInf, 800, 600, "1000000.000 1000000.000 scale",
                  "0 0 799000000 599000000"},
        ScaleCase{"HugeScale", 1e300, 800, 600, "1000000.000 1000000.000 scale",
                  "0 0 799000000 599000000"},
        ScaleCase{"NegativeInfiniteScale", -kInf, 800, 600, "-1000000.000 -1000000.000 scale",
                  "-799000000 -599000000 0 0"},
        ScaleCase{"ZeroWindow", 0.25, 0, 0, "0.709 0.709 scale", "0 0 0 0"},
        ScaleCase{"NegativeWindow", 0.25, -800, -600, "0.709 0.709 scale", "-568 -426 0 0"},
        ScaleCase{"NegativeWindowAndScale", -0.25, -800, -600, "-0.709 -0.709 scale",
                  "0 0 568 426"}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

// ---- calls out of order ----

// Host calls named by letters, made on one device:
//   C Connect, W CreateDeviceWindow, V StartView, X CloseDevice (expected 1),
//   D a drawing of what the lifecycle owns: a context colour, a text run, an
//     erase, a level's markers and a clip opened and closed,
//   K a clip left open.
void RunCalls(Harness& h, const std::string& calls) {
    ColorValue red(255, 0, 0);
    const unsigned short text[] = {'o', 'k', 0};
    IntPtT at{20, 20};
    IntRectT rect{{{0, 0}, {0, 300}, {300, 300}, {300, 0}}};
    for (const char call : calls) {
        switch (call) {
        case 'C': ASSERT_EQ(h.device->Connect(nullptr), 1); break;
        case 'W':
            delete h.window;
            h.window = h.device->CreateDeviceWindow(nullptr, nullptr);
            break;
        case 'V': h.device->StartView(0); break;
        case 'X': ASSERT_EQ(h.device->CloseDevice(), 1); break;
        case 'D': {
            h.gc.GetCharContext()->SetColor(&red);
            h.Apply();
            DevTxtT run{0, 12, 0.0, 0, text};
            h.device->Text(&at, &run);
            h.device->EraseArea(5, 5, 10, 10, 0);
            IDeviceLevel* level = h.device->CreateDeviceLevel(2);
            level->StartDeviceLevel(static_cast<DevEraseT>(0));
            level->EndDeviceLevel();
            delete level;
            h.device->SetClipRect(&rect);
            h.device->SetClipRect(nullptr);
            break;
        }
        case 'K': h.device->SetClipRect(&rect); break;
        }
    }
}

std::string DocumentOf(const std::string& calls) {
    Harness h;
    RunCalls(h, calls);
    return h.Document();
}

struct OrderCase {
    const char* name;
    const char* calls;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.calls; }

class CallOrder : public ::testing::TestWithParam<OrderCase> {};

// Whatever the order, the document begins with its header, its gsave and
// grestore lines pair up, and it renders.
TEST_P(CallOrder, TheDocumentIsWholeAndValid) {
    REQUIRE_GHOSTSCRIPT();
    const std::string document = DocumentOf(GetParam().calls);
    EXPECT_TRUE(StartsWith(document, "%!PS-Adobe-2.0 EPSF-2.0\n"));
    EXPECT_EQ(CountLines(document, "gsave"), CountLines(document, "grestore"));
    EXPECT_EQ(document.find("%%EOF\n"), document.size() - 6);
    EXPECT_TRUE(RenderDocument(document, 20, nullptr));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, CallOrder,
    ::testing::Values(OrderCase{"CloseRightAfterConnect", "CX"},
                      OrderCase{"DrawBeforeTheView", "CWDX"},
                      OrderCase{"ViewWithoutWindow", "CVDX"},
                      OrderCase{"ViewTwice", "CWVDVDX"},
                      OrderCase{"ViewTwiceWithAClipBetween", "CWVKVDKX"},
                      OrderCase{"ConnectTwice", "CWVDCWVDX"},
                      OrderCase{"ClipsLeftOpen", "CWVKKDX"},
                      OrderCase{"WindowAfterTheView", "CVWDX"}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

// Between Connect and StartView there is no page to write on: the calls
// there write nothing ahead of the header (their attributes still count).
TEST(CallOrderDocument, CallsBeforeThePageWriteNothing) {
    EXPECT_EQ(DocumentOf("CWDVX"), DocumentOf("CWVX"));
    EXPECT_EQ(DocumentOf("CDX"), DocumentOf("CX"));
}

// A document closed without a page is the empty page. A view started again
// first closes the page's clips and setup, so its scale does not compound on
// the first one and the trailer's one grestore closes the last setup.
TEST(CallOrderDocument, EachSetupStandsAlone) {
    EXPECT_EQ(DocumentOf("CWX"), DocumentOf("CWVX"));
    const std::string twice = DocumentOf("CWVKVX");
    EXPECT_NE(twice.find("newpath\n%Restore previous clip rectangle\ngrestore\ngrestore\n"
                         "%!PS-Adobe-2.0 EPSF-2.0\n"),
              std::string::npos);
    EXPECT_NE(twice.find("\nshowpage\n%Restore original scale and line width\ngrestore\n"
                         "%%EndPage: 1 1\n"),
              std::string::npos);
}
