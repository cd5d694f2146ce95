// Compares long texts (whole documents, point lists of many blocks) and, on a
// difference, reports where it starts instead of a full diff, which for
// hundreds of thousands of lines would take far too long.
#ifndef PSDEVICE_TESTS_SAMETEXT_H
#define PSDEVICE_TESTS_SAMETEXT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

inline ::testing::AssertionResult SameText(const std::string& got, const std::string& want) {
    if (got == want) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    const size_t from = at > 80 ? at - 80 : 0;
    return ::testing::AssertionFailure()
           << "texts differ at byte " << at << " (sizes " << got.size() << " and "
           << want.size() << ")\n--- got:\n"
           << got.substr(from, 200) << "\n--- wanted:\n"
           << want.substr(from, 200);
}

#endif
