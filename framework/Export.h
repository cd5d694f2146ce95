// Symbol visibility: the library is built with hidden symbols by default and
// exports only what hosts use.
#ifndef PSDEVICE_FRAMEWORK_EXPORT_H
#define PSDEVICE_FRAMEWORK_EXPORT_H

#define PSDEVICE_API __attribute__((visibility("default")))

#endif
