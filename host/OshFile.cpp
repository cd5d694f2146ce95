#include "host/OshFile.h"

FILE* osh_fopen_binary(const char* name, const char* mode) {
    if (!name || !mode) return nullptr;
    return std::fopen(name, mode);
}

int osh_fputs(const char* text, FILE* stream) {
    if (!text || !stream) return EOF;
    return std::fputs(text, stream);
}

size_t osh_fwrite(const void* data, size_t size, FILE* stream) {
    if (!data || !stream || size == 0) return 0;
    return std::fwrite(data, 1, size, stream);
}

int osh_fflush(FILE* stream) {
    if (!stream) return EOF;
    return std::fflush(stream);
}

short osh_fclose(FILE* stream) {
    if (!stream) return -1;
    return std::fclose(stream) == 0 ? 0 : -1;
}

FILE* _popen(const char* command, const char* mode) {
    if (!command || !mode) return nullptr;
    return ::popen(command, mode);
}

int _pclose(FILE* stream) {
    if (!stream) return -1;
    return ::pclose(stream);
}
