// psdraw run as people run it: in a folder of its own, through the shell,
// with what it printed kept.
#ifndef PSDEVICE_TESTS_PSDRAWRUN_H
#define PSDEVICE_TESTS_PSDRAWRUN_H

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Harness.h"

// A scene that uses no image: the document it gives is the same wherever it runs.
const char kScene[] = "window 200 100\n"
                      "line-color 255 0 0\n"
                      "line-width 2\n"
                      "polyline 10 10 190 90\n"
                      "text 20 50 12 0 \"psdraw\"\n";

// psdraw run in a folder of its own, with what it printed kept.
class PsdrawRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/psdraw-cli-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    void Write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    // The file names in the folder, sorted: no temporary file may stay behind.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Runs "psdraw ARGS" in the folder through the shell; before is put in
    // front of the command (variables, a redirection of standard input),
    // after behind it (a redirection of standard output, which is otherwise
    // kept). A run that takes longer than a minute is stopped: exit 124.
    int Run(const std::string& args, const std::string& before = "",
            const std::string& after = "") {
        const std::string command = "cd '" + dir_ + "' && " + before + " " + Timeout() + " -k 5 60 '" +
                                    PSDRAW_EXE + "' " + args + " > '" + out_.str() + "' 2> '" +
                                    err_.str() + "' " + after;
        const int status = std::system(command.c_str());
        stdout_ = ReadFile(out_.str());
        stderr_ = ReadFile(err_.str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // coreutils' timeout, by its full name: a test may empty PATH.
    static std::string Timeout() {
        return access("/usr/bin/timeout", X_OK) == 0 ? "/usr/bin/timeout" : "/bin/timeout";
    }

    std::string dir_;
    TempPath out_{".out"};
    TempPath err_{".err"};
    std::string stdout_;
    std::string stderr_;
};

#endif
