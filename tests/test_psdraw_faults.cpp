// psdraw under hostile use: outputs that are not regular files, signals
// mid-document, inputs that would hang or exhaust it, names at the limits,
// and faults found late. Whatever happens, no temporary file stays behind
// and an existing output is replaced only by a complete one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "PsdrawRun.h"
#include "support/Ghostscript.h"
#include "support/Harness.h"

namespace {
std::string LinesOfPolylines(int count) {
    std::string scene;
    for (int i = 0; i < count; ++i)
        scene += "polyline " + std::to_string(i % 700) + " 10 " + std::to_string(i % 500) +
                 " 300 20 20\n";
    return scene;
}

bool IsCharacterDevice(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// psdraw started with its scene fed through a pipe, which the test writes
// at its own pace; limits are set in the child before psdraw starts.
class Streamed {
public:
    Streamed(const std::string& dir, const std::vector<std::string>& args, rlim_t fileLimit = 0) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[0], STDIN_FILENO);
            close(fds[0]);
            close(fds[1]);
            if (chdir(dir.c_str()) != 0) _exit(126);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            if (fileLimit) {
                const rlimit size{fileLimit, fileLimit};
                setrlimit(RLIMIT_FSIZE, &size);
            }
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(PSDRAW_EXE));
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(PSDRAW_EXE, argv.data());
            _exit(127);
        }
        close(fds[0]);
        in_ = fds[1];
        signal(SIGPIPE, SIG_IGN); // psdraw may be gone before the scene is written
    }
    ~Streamed() {
        Close();
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    void Write(const std::string& text) {
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = write(in_, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    void Close() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }
    void Signal(int signal) { kill(pid_, signal); }
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return status;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    bool waited_ = false;
};

// Waits until a file other than those named exists in dir and holds bytes.
bool TemporaryHoldsBytes(const std::string& dir, const std::vector<std::string>& known) {
    for (int tries = 0; tries < 3000; ++tries) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (std::find(known.begin(), known.end(), name) == known.end() &&
                entry.is_regular_file() && entry.file_size() > 0)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
} // namespace

// Devices and FIFOs are written in place, never replaced by a regular file;
// a write that fails there is a failure.
TEST_F(PsdrawRun, SpecialFilesAreWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "making device files needs root";
    Write("s.scene", kScene);
    ASSERT_EQ(mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << strerror(errno);
    ASSERT_EQ(mknod(Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0) << strerror(errno);

    EXPECT_EQ(Run("s.scene -o null"), 0) << stderr_;
    EXPECT_TRUE(IsCharacterDevice(Path("null")));
    EXPECT_EQ(Run("s.scene -o full"), 1);
    EXPECT_EQ(stderr_, "psdraw: cannot write full: No space left on device\n");
    EXPECT_TRUE(IsCharacterDevice(Path("full")));
    if (GhostscriptAvailable()) {
        EXPECT_EQ(Run("s.scene -o out.eps --png null --dpi 20"), 0) << stderr_;
        EXPECT_TRUE(IsCharacterDevice(Path("null")));
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"full", "null", "out.eps", "s.scene"}));
}

TEST_F(PsdrawRun, AFifoAndStandardOutputGetTheDocumentInPlace) {
    Write("s.scene", kScene);
    ASSERT_EQ(Run("s.scene -o reference.eps"), 0) << stderr_;
    const std::string document = ReadFile(Path("reference.eps"));

    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    EXPECT_EQ(Run("s.scene -o fifo", "(" + Timeout() + " 20 cat fifo > got.eps &) &&"), 0) << stderr_;
    struct stat st;
    ASSERT_EQ(lstat(Path("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    for (int tries = 0; tries < 500 && ReadFile(Path("got.eps")) != document; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadFile(Path("got.eps")), document);

    EXPECT_EQ(Run("s.scene -o -"), 0) << stderr_;
    EXPECT_EQ(stdout_, document);
    EXPECT_EQ(Run("s.scene -o /dev/stdout"), 0) << stderr_;
    EXPECT_EQ(stdout_, document);
    // Standard output a FIFO, named through /dev/stdout.
    EXPECT_EQ(Run("s.scene -o /dev/stdout", "(" + Timeout() + " 20 cat fifo > piped.eps &) &&",
                  "> fifo"),
              0)
        << stderr_;
    for (int tries = 0; tries < 500 && ReadFile(Path("piped.eps")) != document; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadFile(Path("piped.eps")), document);
    EXPECT_EQ(Run("s.scene -o -", "", ">&-"), 1);
    EXPECT_EQ(stderr_, "psdraw: cannot write standard output: Bad file descriptor\n");
    EXPECT_EQ(Run("s.scene -o -", "", "> /dev/full"), 1);
    EXPECT_EQ(stderr_, "psdraw: cannot write standard output: No space left on device\n");
}

// A link is followed, not replaced; the file replaced keeps its permissions.
TEST_F(PsdrawRun, ALinkedTargetKeepsItsLinkAndTheFileItsPermissions) {
    Write("s.scene", kScene);
    Write("real.eps", "old\n");
    ASSERT_EQ(chmod(Path("real.eps").c_str(), 0640), 0);
    ASSERT_EQ(symlink("real.eps", Path("link.eps").c_str()), 0);
    ASSERT_EQ(Run("s.scene -o link.eps"), 0) << stderr_;
    struct stat st;
    ASSERT_EQ(lstat(Path("link.eps").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(Path("real.eps").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(Path("real.eps")).compare(0, 24, "%!PS-Adobe-3.0 EPSF-3.0\n"), 0);
    EXPECT_EQ(Files(), (std::vector<std::string>{"link.eps", "real.eps", "s.scene"}));
}

// The temporary name is shortened, never the output's.
TEST_F(PsdrawRun, OutputNamesUpToTheLongestAllowedAreWritten) {
    Write("s.scene", kScene);
    for (size_t length : {247u, 248u, 252u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".eps";
        EXPECT_EQ(Run("s.scene -o " + name), 0) << length << ": " << stderr_;
        EXPECT_EQ(Files(), (std::vector<std::string>{name, "s.scene"})) << length;
        std::remove(Path(name).c_str());
    }
}

TEST_F(PsdrawRun, AFailedPreviewReplacesNothing) {
    Write("s.scene", kScene);
    Write("out.eps", "old document\n");
    Write("bin/gs", "#!/bin/sh\nexit 1\n");
    ASSERT_EQ(chmod(Path("bin/gs").c_str(), 0755), 0);
    EXPECT_EQ(Run("s.scene -o out.eps --png out.png", "PATH=\"$PWD/bin:$PATH\""), 1);
    EXPECT_EQ(stderr_, "psdraw: Ghostscript could not render out.eps\n");
    EXPECT_EQ(ReadFile(Path("out.eps")), "old document\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"bin", "out.eps", "s.scene"}));
}

TEST_F(PsdrawRun, ASceneThatCannotBeReadIsAFailure) {
    std::filesystem::create_directories(Path("folder.scene"));
    EXPECT_EQ(Run("folder.scene -o out.eps"), 1);
    EXPECT_EQ(stderr_, "psdraw: cannot read folder.scene: Is a directory\n");
    EXPECT_EQ(Run("- -o out.eps", "", "<&-"), 1);
    EXPECT_EQ(stderr_, "psdraw: cannot read standard input: Bad file descriptor\n");
    EXPECT_EQ(Run("- -o out.eps", "", "< folder.scene"), 1);
    EXPECT_EQ(stderr_, "psdraw: cannot read standard input: Is a directory\n");
    EXPECT_EQ(Files(), std::vector<std::string>{"folder.scene"});
}

TEST_F(PsdrawRun, HelpThatCannotBeWrittenIsAFailure) {
    for (const char* args : {"--help", "--version"}) {
        EXPECT_EQ(Run(args, "", "> /dev/full"), 1) << args;
        EXPECT_EQ(stderr_, "psdraw: cannot write standard output: No space left on device\n");
    }
}

// The pipe's command starts as any command does, SIGPIPE at its default.
TEST_F(PsdrawRun, ThePipeCommandStartsWithSigpipeAtItsDefault) {
    Write("s.scene", kScene);
    ASSERT_EQ(Run("s.scene --pipe 'cat > /dev/null; grep SigIgn /proc/self/status > ignored'"), 0)
        << stderr_;
    const std::string line = ReadFile(Path("ignored"));
    ASSERT_EQ(line.compare(0, 7, "SigIgn:"), 0) << line;
    const unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << line;
}

// A fault on the last line, or an image that cannot be read there, leaves
// no output: the file keeps its old content, the pipe's command never runs.
TEST_F(PsdrawRun, AFaultFoundLateLeavesNoOutput) {
    const std::string body = LinesOfPolylines(20000);
    Write("late.scene", body + "circle 1 2\n");
    Write("image.scene", body + "image 0 0 0 0 missing.png\n");
    Write("out.eps", "old document\n");
    const struct {
        const char* args;
        int status;
        std::string message;
    } cases[] = {
        {"late.scene -o out.eps", 2, "late.scene:20001: circle needs 3 numbers, got 2\n"},
        {"image.scene -o out.eps", 1,
         "image.scene:20001: cannot read image 'missing.png': No such file or directory\n"},
        {"late.scene --pipe 'cat > piped.eps'", 2,
         "late.scene:20001: circle needs 3 numbers, got 2\n"},
        {"- --pipe 'cat > piped.eps'", 2, "<stdin>:20001: circle needs 3 numbers, got 2\n"},
        {"image.scene --pipe 'cat > piped.eps'", 1,
         "image.scene:20001: cannot read image 'missing.png': No such file or directory\n"},
        {"late.scene -o -", 2, "late.scene:20001: circle needs 3 numbers, got 2\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args, "", "< late.scene"), c.status) << c.args;
        EXPECT_EQ(stderr_, c.message) << c.args;
        EXPECT_EQ(stdout_, "") << c.args;
        EXPECT_EQ(ReadFile(Path("out.eps")), "old document\n") << c.args;
        EXPECT_EQ(Files(), (std::vector<std::string>{"image.scene", "late.scene", "out.eps"}))
            << c.args;
    }
    // A scene read from a pipe is drawn into the pipe's command in full.
    Write("good.scene", body);
    EXPECT_EQ(Run("- --page --pipe 'cat > piped.eps'", "", "< good.scene"), 0) << stderr_;
    EXPECT_EQ(Run("good.scene --page -o file.eps"), 0) << stderr_;
    EXPECT_EQ(ReadFile(Path("piped.eps")), ReadFile(Path("file.eps")));
}

// The scene is played as it is read: the document grows while the scene is
// still being written.
// (80,000 polylines make some 2.5 MB of document: more than the device's
// buffer holds, so some of it reaches the file while the scene is still open.)
TEST_F(PsdrawRun, TheDocumentGrowsWhileTheSceneIsRead) {
    Streamed psdraw(dir_, {"-", "-o", "out.eps"});
    psdraw.Write(LinesOfPolylines(80000));
    EXPECT_TRUE(TemporaryHoldsBytes(dir_, {}));
    psdraw.Write("circle 1 2 3\n");
    psdraw.Close();
    const int status = psdraw.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Files(), std::vector<std::string>{"out.eps"});
}

// A signal that ends psdraw mid-document removes the temporary file, and
// psdraw dies by that signal.
TEST_F(PsdrawRun, ASignalMidDocumentLeavesNothingBehind) {
    Write("out.eps", "old document\n");
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        Streamed psdraw(dir_, {"-", "-o", "out.eps"});
        psdraw.Write(LinesOfPolylines(80000));
        ASSERT_TRUE(TemporaryHoldsBytes(dir_, {"out.eps"})) << strsignal(signal);
        psdraw.Signal(signal);
        const int status = psdraw.Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << strsignal(signal) << ": " << status;
        EXPECT_EQ(Files(), std::vector<std::string>{"out.eps"}) << strsignal(signal);
        EXPECT_EQ(ReadFile(Path("out.eps")), "old document\n");
    }
}

// Past the file size limit a write raises SIGXFSZ in the middle of a block.
TEST_F(PsdrawRun, TheFileSizeLimitLeavesNothingBehind) {
    Streamed psdraw(dir_, {"-", "-o", "out.eps"}, 256 * 1024);
    psdraw.Write(LinesOfPolylines(40000));
    psdraw.Close();
    const int status = psdraw.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(Files(), std::vector<std::string>{});
}

// Image names that would hang psdraw or name another file are refused.
TEST_F(PsdrawRun, ImagesThatAreNotRegularFilesAreRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo(Path("fifo.png").c_str(), 0644), 0);
    std::filesystem::create_directories(Path("folder.png"));
    Write("fifo.scene", "circle 5 5 5\nimage 0 0 0 0 fifo.png\n");
    Write("folder.scene", "image 0 0 0 0 folder.png\n");
    Write("device.scene", "image 0 0 0 0 /dev/zero\n");
    Write("nul.scene", std::string("image 0 0 0 0 \"a\0b.png\"\n", 25));
    const struct {
        const char* args;
        int status;
        const char* message;
    } cases[] = {
        {"fifo.scene -o out.eps", 1, "fifo.scene:2: cannot read image 'fifo.png': not a regular file\n"},
        {"fifo.scene --pipe cat", 1,
         "fifo.scene:2: cannot read image 'fifo.png': not a regular file\n"},
        {"folder.scene -o out.eps", 1,
         "folder.scene:1: cannot read image 'folder.png': it is a folder\n"},
        {"device.scene -o out.eps", 1,
         "device.scene:1: cannot read image '/dev/zero': not a regular file\n"},
        {"nul.scene -o out.eps", 2, "nul.scene:1: image: the file name holds a NUL character\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), c.status) << c.args;
        EXPECT_EQ(stderr_, c.message) << c.args;
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"device.scene", "fifo.png", "fifo.scene",
                                                 "folder.png", "folder.scene", "nul.scene"}));
}

// A PNG of a few bytes whose text chunk declares 2 GiB: the chunk is
// skipped, not allocated.
TEST_F(PsdrawRun, AHugeDeclaredChunkCostsNoMemory) {
    const char kHeader[] = "\x89PNG\r\n\x1a\n"
                           "\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90\x77\x53\xde"
                           "\x7f\xff\xff\xfftEXtComment\0xxxxxxxx";
    Write("text.png", std::string(kHeader, sizeof kHeader - 1));
    Write("s.scene", "image 0 0 0 0 text.png\n");
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir_.c_str()) != 0) _exit(126);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDERR_FILENO);
        execl(PSDRAW_EXE, PSDRAW_EXE, "s.scene", "-o", "out.eps", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage;
    ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_LT(usage.ru_maxrss, 256 * 1024) << "kilobytes at most";
}
