// The device's life: connection to a file or a pipe, the window, levels, and
// the close with the trailer that states the bounding box.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>

#include "support/Harness.h"

namespace {
std::string Trailer(const std::string& box) {
    return "\nshowpage\n%Restore original scale and line width\ngrestore\n%%EndPage: 1 1\n"
           "%%Trailer\n%%BoundingBox: " + box + "\n%%EOF\n";
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
} // namespace

TEST(Lifecycle, ConnectDeclaresTheCapabilities) {
    Harness h;
    h.profile.colorDepth = 77;
    ASSERT_EQ(h.device->Connect(nullptr), 1);
    const DeviceProfile& p = h.profile;
    EXPECT_EQ(p.origin, 1);
    EXPECT_EQ(p.limitLow, -2147483647);
    EXPECT_EQ(p.limitHigh, 2147483647);
    const unsigned short words[] = {p.capWord01, p.capWord02, p.capWord03, p.capWord04,
                                    p.capWord05, p.capWord06, p.capWord07, p.capWord08,
                                    p.capWord09, p.capWord10, p.capWord11, p.capWord12,
                                    p.capWord13, p.capWord14, p.capWord15, p.capWord16,
                                    p.capWord17, p.capWord18};
    for (unsigned short w : words) EXPECT_EQ(w, 1);
    EXPECT_EQ(p.capWord19, 0);
    EXPECT_EQ(p.capByte1 * 10000 + p.capByte2 * 1000 + p.capByte3 * 100 + p.capByte4 * 10 +
                  p.capByte5,
              10001);
    EXPECT_EQ(p.colorDepth, 77); // members between the flags are left alone
}

struct BoxCase {
    double mmPerPixel;
    int originX, originY, width, height;
    const char* box;
};

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBox, TrailerStatesIt) {
    const BoxCase& c = GetParam();
    Harness h;
    h.profile.mmPerPixel = c.mmPerPixel;
    h.profile.originX = c.originX;
    h.profile.originY = c.originY;
    h.profile.widthPixels = c.width;
    h.profile.heightPixels = c.height;
    h.Open();
    EXPECT_EQ(h.Close(), 1);
    EXPECT_TRUE(EndsWith(h.Document(), Trailer(c.box))) << h.Document().substr(3000);
}

// 0.5 points a pixel is 0.5 / 72 / 0.03937007874015748 mm a pixel.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBox,
    ::testing::Values(BoxCase{0.5 / 72 / 0.03937007874015748, 0, 0, 800, 600, "0 0 400 300"},
                      BoxCase{0.25, 0, 0, 800, 600, "0 0 567 425"},
                      // -10 pixels at 0.5 points: -5 - 0.99 truncates toward zero to -5.
                      BoxCase{0.5 / 72 / 0.03937007874015748, -10, -10, 100, 100, "-5 -5 45 45"}));

TEST(Lifecycle, WindowFixesScaleAndExtent) {
    Harness h;
    h.profile.originX = 5;
    h.profile.originY = 7;
    ASSERT_EQ(h.device->Connect(nullptr), 1);
    IDeviceWindow* window = h.device->CreateDeviceWindow(nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    auto* psWindow = static_cast<PostscriptDeviceWindow*>(window);
    EXPECT_DOUBLE_EQ(h.ps->pointsPerPixel, 0.7086614173228346);
    EXPECT_EQ(h.ps->deviceWindow, psWindow);
    EXPECT_EQ(psWindow->device, h.ps);
    EXPECT_EQ(h.ps->extentMinX, 5);
    EXPECT_EQ(h.ps->extentMinY, 7);
    EXPECT_EQ(h.ps->extentMaxX, 804);
    EXPECT_EQ(h.ps->extentMaxY, 606);
    EXPECT_EQ(psWindow->extentMaxX, 804);
    EXPECT_EQ(psWindow->extentMaxY, 606);
    EXPECT_EQ(window->ResizeDeviceWindow(1, 1), 0);
    EXPECT_EQ(window->GetDeviceWindowId(), nullptr);
    delete window;
}

TEST(Lifecycle, LevelsWriteTheirMarkers) {
    Harness h;
    h.Open();
    IDeviceLevel* level = h.device->CreateDeviceLevel(3);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(static_cast<PostscriptDeviceLevel*>(level)->levelNumber, 3);
    level->StartDeviceLevel(static_cast<DevEraseT>(0));
    level->EndDeviceLevel();
    h.device->EndView();
    EXPECT_EQ(h.Take(), "\n%Plot one level\n\n%End one level\n");
    h.Close();
    level->StartDeviceLevel(static_cast<DevEraseT>(0)); // closed: writes nothing
    delete level;
}

TEST(Lifecycle, PipeOutputGivesTheSameDocumentAsAFile) {
    Harness byFile;
    byFile.Open();
    ASSERT_EQ(byFile.Close(), 1);

    TempPath piped;
    Harness byPipe;
    byPipe.OutputTo("|cat > " + piped.str(), 2);
    byPipe.Open();
    ASSERT_EQ(byPipe.Close(), 1);
    EXPECT_EQ(ReadFile(piped.str()), byFile.Document());
}

TEST(Lifecycle, PipeMarkerIsSkippedWhateverItIs) {
    TempPath piped;
    Harness h;
    h.OutputTo("xcat > " + piped.str(), 2);
    h.Open();
    ASSERT_EQ(h.Close(), 1);
    EXPECT_EQ(ReadFile(piped.str()).substr(0, 23), "%!PS-Adobe-2.0 EPSF-2.0");
}

TEST(Lifecycle, FailuresAreReportedNotHidden) {
    Harness unwritable;
    unwritable.OutputTo("/nonexistent-folder/out.eps");
    EXPECT_EQ(unwritable.device->Connect(nullptr), 0);
    EXPECT_EQ(unwritable.profile.capWord01, 1); // declared all the same
    EXPECT_EQ(unwritable.device->CloseDevice(), 0);

    Harness full;
    full.OutputTo("/dev/full");
    ASSERT_EQ(full.device->Connect(nullptr), 1);
    full.window = full.device->CreateDeviceWindow(nullptr, nullptr);
    full.device->StartView(0);
    EXPECT_EQ(full.device->CloseDevice(), 0);

    Harness failingCommand;
    failingCommand.OutputTo("|cat > /dev/null; exit 3", 2);
    failingCommand.Open();
    EXPECT_EQ(failingCommand.Close(), 0);
}

TEST(Lifecycle, CloseTwiceAndReconnect) {
    Harness h;
    h.Open();
    EXPECT_EQ(h.Close(), 1);
    const std::string first = h.Document();
    EXPECT_EQ(h.Close(), 0);
    EXPECT_EQ(h.Document(), first); // the second close wrote nothing

    // The same device writes a second, identical document.
    ASSERT_EQ(h.device->Connect(nullptr), 1);
    h.device->StartView(0);
    EXPECT_EQ(h.device->CloseDevice(), 1);
    EXPECT_EQ(h.Document(), first);
}


// ---- a window after the page began ----

// The page's setup has stated its scale; a window made afterwards changes the
// extent the box states but not the scale, so the box agrees with the
// drawing (and a curve's reach is judged at the scale it is drawn at).
TEST(WindowAfterTheView, KeepsThePagesScale) {
    Harness h;
    h.Open();
    h.profile.mmPerPixel = 1e-9;
    h.profile.widthPixels = 400;
    h.profile.heightPixels = 300;
    delete h.window;
    h.window = h.device->CreateDeviceWindow(nullptr, nullptr);
    EXPECT_DOUBLE_EQ(h.ps->pointsPerPixel, 0.7086614173228346);
    EXPECT_EQ(h.ps->extentMaxX, 399);
    ASSERT_EQ(h.Close(), 1);
    EXPECT_NE(h.Document().find("%%BoundingBox: 0 0 283 212\n%%EOF\n"), std::string::npos);
}

// A copy of a device shares its document (and keeps its own record of what
// is in force): both draw into the one file in the order of the calls, and
// once either has closed it the other has nothing left to close.
TEST(Lifecycle, ACopyDrawsIntoTheSameDocument) {
    Harness h;
    h.Open();
    PostscriptDevice copy(*h.ps);
    IntPtT points[] = {{0, 0}, {5, 5}};
    copy.Polyline(points, 2);
    h.device->Polyline(points, 2);
    EXPECT_EQ(h.Take(), "0 setlinejoin\n0 0 M\n5 5 L\nS\n"
                        "0 setlinejoin\n0 0 M\n5 5 L\nS\n");
    EXPECT_EQ(h.Close(), 1);
    EXPECT_EQ(copy.CloseDevice(), 0);
    copy.Polyline(points, 2); // writes nowhere
    EXPECT_TRUE(EndsWith(h.Document(), "%%EOF\n"));
}

namespace {
// The file descriptors this process has open.
int OpenDescriptors() {
    int n = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++n;
        closedir(dir);
    }
    return n;
}
} // namespace

// A host that deletes its device without closing it still gets the whole
// document, and no stream stays open: not the file, and not the pipe, whose
// command would otherwise wait for more forever.
TEST(Lifecycle, DeletingAnOpenDeviceCompletesItsDocument) {
    for (const bool pipe : {false, true}) {
        TempPath path;
        const int before = OpenDescriptors();
        {
            Harness h;
            if (pipe) h.OutputTo("|cat > " + path.str(), 2);
            else h.OutputTo(path.str());
            h.Open();
            IntPtT points[] = {{0, 0}, {5, 5}};
            h.device->Polyline(points, 2);
            delete h.device; // no CloseDevice
            h.device = nullptr;
            h.ps = nullptr;
        }
        EXPECT_EQ(OpenDescriptors(), before) << (pipe ? "pipe" : "file");
        const std::string document = ReadFile(path.str());
        EXPECT_NE(document.find("5 5 L\nS\n"), std::string::npos);
        EXPECT_TRUE(EndsWith(document, Trailer("0 0 567 425"))) << (pipe ? "pipe" : "file");
    }
}

// Copies share one document: it is completed when the last of them goes,
// not by the first.
TEST(Lifecycle, TheLastCopyDeletedCompletesTheDocument) {
    Harness h;
    h.Open();
    auto* copy = new PostscriptDevice(*h.ps);
    IntPtT points[] = {{0, 0}, {5, 5}};
    delete h.device;
    h.device = nullptr;
    h.ps = nullptr;
    copy->Polyline(points, 2); // still open
    h.device = copy;
    h.ps = copy;
    EXPECT_EQ(h.Take(), "0 setlinejoin\n0 0 M\n5 5 L\nS\n");
    delete copy;
    h.device = nullptr;
    h.ps = nullptr;
    EXPECT_TRUE(EndsWith(h.Document(), "%%EOF\n"));
}
