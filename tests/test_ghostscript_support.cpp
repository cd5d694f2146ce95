// The render helper every render test goes through: a document that keeps
// Ghostscript busy fails the test in bounded time, and names where the
// document was kept.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/Ghostscript.h"
#include "support/Harness.h"

// With PSDEVICE_GS_TIMEOUT at 1, a document that loops forever must fail with a message naming the
// 1 s limit, and well within 30 s.
TEST(GhostscriptSupport, ARenderPastTheTimeLimitFailsAndKeepsTheDocument) {
    REQUIRE_GHOSTSCRIPT();
    const std::string endless = "%!PS-Adobe-2.0 EPSF-2.0\n%%BoundingBox: 0 0 10 10\n{} loop\n";
    setenv("PSDEVICE_GS_TIMEOUT", "1", 1);
    const auto start = std::chrono::steady_clock::now();
    const ::testing::AssertionResult result = RenderDocument(endless, 72, nullptr);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    // The variable is unset before any ASSERT can end the test early, so later tests do not
    // inherit it.
    unsetenv("PSDEVICE_GS_TIMEOUT");
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("gs did not finish rendering the document within 1 s"),
              std::string::npos)
        << message;
    EXPECT_LT(seconds, 30);
    const size_t kept = message.find("kept as ");
    ASSERT_NE(kept, std::string::npos) << message;
    // The path runs from just after "kept as " (8 characters) to the next space. The kept file
    // must hold the document, and it is removed afterwards.
    const std::string path = message.substr(kept + 8, message.find(' ', kept + 8) - kept - 8);
    EXPECT_EQ(ReadFile(path), endless);
    std::remove(path.c_str());
}

TEST(GhostscriptSupport, TheLimitIsGenerousUnlessTheEnvironmentSaysOtherwise) {
    // An unset variable or a non-numeric one such as "none" gives kGhostscriptSeconds, while a
    // number such as 7 gives that many seconds.
    unsetenv("PSDEVICE_GS_TIMEOUT");
    EXPECT_EQ(GhostscriptSeconds(), kGhostscriptSeconds);
    setenv("PSDEVICE_GS_TIMEOUT", "7", 1);
    EXPECT_EQ(GhostscriptSeconds(), 7);
    setenv("PSDEVICE_GS_TIMEOUT", "none", 1);
    EXPECT_EQ(GhostscriptSeconds(), kGhostscriptSeconds);
    unsetenv("PSDEVICE_GS_TIMEOUT");
}
