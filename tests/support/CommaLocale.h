// A locale whose decimal separator is a comma, for tests that hold the device
// to printing reals with a full stop whatever locale the host chose.
#ifndef PSDEVICE_TESTS_COMMALOCALE_H
#define PSDEVICE_TESTS_COMMALOCALE_H

#include <gtest/gtest.h>
#include <locale.h>

// Its name: an installed one, or one made with localedef for the tests. Null
// when none can be had.
const char* CommaLocale();

// Makes the calling thread print reals with a comma while it lives.
class ThreadCommaLocale {
public:
    ThreadCommaLocale();
    ~ThreadCommaLocale();
    ThreadCommaLocale(const ThreadCommaLocale&) = delete;
    ThreadCommaLocale& operator=(const ThreadCommaLocale&) = delete;

private:
    locale_t comma_ = static_cast<locale_t>(0);
    locale_t previous_ = static_cast<locale_t>(0);
};

// Skips the test where no comma locale can be had.
#define REQUIRE_COMMA_LOCALE()                                                    \
    do {                                                                          \
        if (!CommaLocale())                                                       \
            GTEST_SKIP() << "no locale with a decimal comma can be made here";    \
    } while (0)

#endif
