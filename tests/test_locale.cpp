// Reals print with a full stop whatever numeric locale the process chose.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/Harness.h"

namespace {
// A locale whose decimal separator is a comma, made with localedef when the
// system has none installed. Null when none can be had.
const char* CommaLocale() {
    static const char* found = [] {
        const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "psdevice_comma"};
        for (const char* name : names) {
            if (std::setlocale(LC_NUMERIC, name)) {
                std::setlocale(LC_NUMERIC, "C");
                return name;
            }
        }
        const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                                "/psdevice-locales";
        const std::string make = "mkdir -p " + dir + " && localedef -i de_DE -f UTF-8 " + dir +
                                 "/de_DE.UTF-8 > /dev/null 2>&1";
        if (std::system(make.c_str()) == 0) {
            setenv("LOCPATH", dir.c_str(), 1);
            if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
                std::setlocale(LC_NUMERIC, "C");
                return "de_DE.UTF-8";
            }
        }
        return static_cast<const char*>(nullptr);
    }();
    return found;
}

std::string Format(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", v);
    return text;
}

class CommaLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* name = CommaLocale();
        if (!name) GTEST_SKIP() << "no locale with a decimal comma can be made here";
        ASSERT_NE(std::setlocale(LC_ALL, name), nullptr);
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
