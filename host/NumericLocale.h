// Scope guard that makes the calling thread print reals with a full stop as
// decimal separator while it lives, whatever locale the process has chosen.
#ifndef PSDEVICE_HOST_NUMERICLOCALE_H
#define PSDEVICE_HOST_NUMERICLOCALE_H

#include "framework/Export.h"

class PSDEVICE_API NumericLocale {
public:
    // name: the numeric locale to select; null selects the "C" numeric locale.
    explicit NumericLocale(const char* name);
    ~NumericLocale();
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;

private:
    void* previous_ = nullptr; // locale_t in force before, restored on exit
    void* installed_ = nullptr; // locale_t this guard made, freed on exit
};

#endif
