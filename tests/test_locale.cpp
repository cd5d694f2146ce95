// Reals print with a full stop whatever numeric locale the process chose.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/CommaLocale.h"
#include "support/Harness.h"

namespace {
// snprintf's %f follows the C library's numeric locale, so the text shows which decimal mark is in
// force.
std::string Format(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", v);
    return text;
}

class CommaLocaleTest : public ::testing::Test {
protected:
    // The fixture first makes sure the comma locale really took effect. TearDown returns to C so
    // that later tests are unaffected.
    void SetUp() override {
        REQUIRE_COMMA_LOCALE();
        ASSERT_NE(std::setlocale(LC_ALL, CommaLocale()), nullptr);
        ASSERT_EQ(Format(0.5), "0,500000");
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};
} // namespace

TEST_F(CommaLocaleTest, GuardPrintsAFullStopAndRestoresOnExit) {
    {
        NumericLocale outer(nullptr);
        EXPECT_EQ(Format(0.5), "0.500000");
        {
            NumericLocale inner(nullptr); // nesting is safe
            EXPECT_EQ(Format(1.25), "1.250000");
        }
        EXPECT_EQ(Format(0.5), "0.500000");
    }
    // With the outer guard gone, the comma is back: the guard restores the locale it found.
    EXPECT_EQ(Format(0.5), "0,500000");
}

TEST_F(CommaLocaleTest, DocumentIsTheSameAsUnderC) {
    Harness h;
    h.Open();
    h.Close();
    const std::string document = h.Document();
    EXPECT_NE(document.find("0.709 0.709 scale\n0.300 setlinewidth\n"), std::string::npos);
    EXPECT_NE(document.find("0.000000 0.000000 0.000000 setrgbcolor\n"), std::string::npos);
    EXPECT_EQ(document.find(','), std::string::npos);
}
