/*
 * Finds a comma locale once per process, by trying installed names and otherwise building one with
 * localedef, and switches a single thread to it for an object's lifetime.
 */
#include "support/CommaLocale.h"

#include <clocale>
#include <cstdlib>
#include <string>

const char* CommaLocale() {
    // The lambda runs once, on the first call; each probe puts LC_NUMERIC back to "C", and a built
    // locale also sets LOCPATH for the whole process.
    static const char* found = [] {
        const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"};
        for (const char* name : names) {
            if (std::setlocale(LC_NUMERIC, name)) {
                std::setlocale(LC_NUMERIC, "C");
                return name;
            }
        }
        const char* tmp = std::getenv("TMPDIR");
        const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/psdevice-locales";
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

ThreadCommaLocale::ThreadCommaLocale() {
    const char* name = CommaLocale();
    // newlocale and uselocale affect only this thread; on failure comma_ stays null and the
    // destructor does nothing.
    if (name) comma_ = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (comma_) previous_ = uselocale(comma_);
}

ThreadCommaLocale::~ThreadCommaLocale() {
    if (!comma_) return;
    uselocale(previous_);
    freelocale(comma_);
}
