// Golden copies of document text, kept as files under tests/golden.
#ifndef PSDEVICE_TESTS_GOLDEN_H
#define PSDEVICE_TESTS_GOLDEN_H

#include <string>

// The file's bytes; the test fails (and the text is empty) when it cannot be read.
std::string Golden(const std::string& name);

#endif
