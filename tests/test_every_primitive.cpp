// Rules every drawing call keeps: nothing reaches a document before its page
// is open, and a host thread with a small stack writes the same document as
// the main thread.
#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

#include "support/CommaLocale.h"
#include "support/EveryPrimitive.h"
#include "support/Harness.h"

namespace {
class EachPrimitive : public ::testing::TestWithParam<PrimitiveCall> {};

std::string CaseName(const ::testing::TestParamInfo<PrimitiveCall>& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
}

// The record a device keeps of the document is untouched by a call that
// writes nothing.
void ExpectNothingRecorded(const Harness& h) {
    EXPECT_TRUE(h.ps->clipStack.empty());
    EXPECT_EQ(h.ps->written.currentFont[0], '\0');
    EXPECT_EQ(h.ps->written.currentFontHeight, 0);
}
} // namespace

TEST_P(EachPrimitive, WritesNothingOnADeviceNeverConnected) {
    Harness h;
    GetParam().draw(*h.device);
    EXPECT_EQ(h.Document(), "");
    ExpectNothingRecorded(h);
    EXPECT_EQ(h.device->CloseDevice(), 0); // nothing to close
}

TEST_P(EachPrimitive, WritesNothingBeforeTheViewStarts) {
    Harness h;
    ASSERT_EQ(h.device->Connect(nullptr), 1);
    h.window = h.device->CreateDeviceWindow(nullptr, nullptr);
    GetParam().draw(*h.device);
    EXPECT_EQ(h.Take(), "");
    ExpectNothingRecorded(h);
}

INSTANTIATE_TEST_SUITE_P(Device, EachPrimitive, ::testing::ValuesIn(EveryPrimitive()), CaseName);

namespace {
// Draws every primitive into a document at path, with hatched interiors and
// visible edges so every writer has its say.
void DrawEverything(const std::string& path) {
    Harness h;
    h.OutputTo(path);
    h.Open();
    ColorValue red(255, 0, 0), blue(0, 0, 200);
    h.gc.GetFillContext()->SetStyle(DrwFST_Hatch);
    h.gc.GetFillContext()->SetColor(&blue);
    h.gc.GetHatchContext()->SetStyle(DrwHST_Cross);
    h.gc.GetEdgeContext()->SetColor(&red);
    h.Apply();
    for (const PrimitiveCall& call : EveryPrimitive()) call.draw(*h.device);
    h.Close();
}

struct DrawJob {
    std::string path;
};

void* DrawOnThread(void* arg) {
    DrawEverything(static_cast<DrawJob*>(arg)->path);
    return nullptr;
}

const size_t kSmallStack = 64 * 1024;
} // namespace

// Thread pools commonly give their threads 64 KiB of stack: the device keeps
// its buffers on the heap, so drawing from such a thread must work and write
// the very document the main thread writes.
TEST(SmallStack, AThreadWith64KiBOfStackWritesTheSameDocument) {
    TempPath onMain, onThread;
    DrawEverything(onMain.str());

    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, kSmallStack), 0);
    DrawJob job{onThread.str()};
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, DrawOnThread, &job), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attributes);

    const std::string expected = ReadFile(onMain.str());
    EXPECT_GT(expected.size(), 2 * DocumentWriter::kCapacity); // the buffer filled more than once
    EXPECT_TRUE(ReadFile(onThread.str()) == expected) << "the documents differ";
}

// Reals print with a full stop whatever locale the host's thread uses.
TEST(CommaLocaleThread, WritesTheSameDocument) {
    REQUIRE_COMMA_LOCALE();
    TempPath plain, comma;
    DrawEverything(plain.str());
    {
        ThreadCommaLocale locale;
        DrawEverything(comma.str());
    }
    EXPECT_TRUE(ReadFile(comma.str()) == ReadFile(plain.str())) << "the documents differ";
}
