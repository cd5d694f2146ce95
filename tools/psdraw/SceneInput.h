// The text of a scene, line by line, from memory or from a file. Only one
// line is held at a time, so a scene of any length costs the memory of its
// longest line.
#ifndef PSDRAW_SCENEINPUT_H
#define PSDRAW_SCENEINPUT_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// A line beyond this is refused rather than held: no drawing needs one.
const std::size_t kMaxSceneLineBytes = 64 * 1024 * 1024;

enum class LineStatus { Line, End, TooLong, Failed };

class SceneInput {
public:
    virtual ~SceneInput() = default;
    // The next line, without its line feed, into *line.
    virtual LineStatus ReadLine(std::string* line) = 0;
    // Why the last read failed.
    const std::string& Error() const { return error_; }

protected:
    std::string error_;
};

// A scene held in a string.
class TextInput : public SceneInput {
public:
    explicit TextInput(const std::string& text) : text_(text) {}
    LineStatus ReadLine(std::string* line) override;

private:
    const std::string& text_;
    std::size_t next_ = 0;
};

// A scene read from an open file descriptor, which the object closes
// (standard input excepted).
class FileInput : public SceneInput {
public:
    explicit FileInput(int fd) : fd_(fd) {}
    ~FileInput() override;
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    // Opens path for reading, or standard input for "-"; a folder is
    // refused at once. Null, with the reason in *error.
    static std::unique_ptr<FileInput> Open(const std::string& path, std::string* error);

    // Asks, before the first read, that the scene can be read a second time:
    // a regular file is read again, anything else (a pipe, a terminal) is
    // copied into an unnamed temporary file as it is read.
    bool KeepForRewind(std::string* error);
    // Starts again from the first line. False, with the reason in *error.
    bool Rewind(std::string* error);

    LineStatus ReadLine(std::string* line) override;

private:
    bool Fill();

    int fd_;
    int copy_ = -1;          // the copy of a scene that cannot be read twice
    bool seekable_ = false;  // read again from the start of fd_
    bool keep_ = false;
    std::vector<char> buffer_ = std::vector<char>(65536);
    std::size_t begin_ = 0, end_ = 0;
    bool eof_ = false;
};

#endif
