#include "host/NumericLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

NumericLocale::NumericLocale(const char* name) {
    locale_t current = uselocale(static_cast<locale_t>(0));
    const char* target = name ? name : "C";
    // Fast path: the thread already prints a full stop and the "C" numeric
    // locale is what is asked for, so there is nothing to switch.
    if (!name) {
        const char* radix = current == LC_GLOBAL_LOCALE ? nl_langinfo(RADIXCHAR)
                                                        : nl_langinfo_l(RADIXCHAR, current);
        if (radix && std::strcmp(radix, ".") == 0) return;
    }
    // Keep every other category of the thread's locale; replace the numeric one.
    locale_t base = duplocale(current);
    if (base == static_cast<locale_t>(0)) return;
    locale_t mixed = newlocale(LC_NUMERIC_MASK, target, base);
    if (mixed == static_cast<locale_t>(0)) {
        freelocale(base);
        return;
    }
    previous_ = uselocale(mixed);
    installed_ = mixed;
}

NumericLocale::~NumericLocale() {
    if (!installed_) return;
    uselocale(static_cast<locale_t>(previous_));
    freelocale(static_cast<locale_t>(installed_));
}
