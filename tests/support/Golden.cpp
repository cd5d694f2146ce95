/*
 * Reads a file from the PSDEVICE_GOLDEN_DIR directory whole; if it cannot be opened, the current
 * test fails through EXPECT_TRUE and the text is empty.
 */
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

std::string Golden(const std::string& name) {
    const std::string path = std::string(PSDEVICE_GOLDEN_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read the golden file " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
