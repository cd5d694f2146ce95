// File and pipe output through C stdio, as the device writes its document.
#ifndef PSDEVICE_HOST_OSHFILE_H
#define PSDEVICE_HOST_OSHFILE_H

#include <cstddef>
#include <cstdio>

#include "framework/Export.h"

// Creates or truncates the file; bytes are written untranslated. Null on failure.
PSDEVICE_API FILE* osh_fopen_binary(const char* name, const char* mode);
// Writes the text unchanged, without a line end.
PSDEVICE_API int osh_fputs(const char* text, FILE* stream);
// Writes a block of bytes (the device's buffered hot paths use it).
PSDEVICE_API size_t osh_fwrite(const void* data, size_t size, FILE* stream);
PSDEVICE_API int osh_fflush(FILE* stream);
// -1 when the close failed.
PSDEVICE_API short osh_fclose(FILE* stream);

// Starts a command whose standard input is the returned stream. Null on failure.
PSDEVICE_API FILE* _popen(const char* command, const char* mode);
// Waits for the command; -1 on failure, otherwise its wait status.
PSDEVICE_API int _pclose(FILE* stream);

#endif
