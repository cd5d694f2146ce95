// An output written under a temporary name and put in place only when it is
// complete, so that a failure leaves neither a partial file nor a clobbered
// one:
// - a regular file, or a name not taken yet, is written beside its final
//   name and renamed onto it; a symbolic link is followed and kept (the file
//   it leads to is replaced), and a replaced file keeps its permissions;
// - anything else that exists (a device, a FIFO) is written in place, and
//   so is standard output ("-"): the output is made in a temporary file and
//   copied there when complete.
#ifndef PSDRAW_OUTPUTFILE_H
#define PSDRAW_OUTPUTFILE_H

#include <string>

class OutputFile {
public:
    OutputFile() = default;
    // Removes the temporary file unless it was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the empty temporary file for target. False, with the reason in
    // *error, if target cannot be written.
    bool Create(const std::string& target, std::string* error);
    const std::string& TemporaryName() const { return temporary_; }
    // Puts the temporary file's content in place.
    bool Commit(std::string* error);

private:
    enum class Way { Rename, CopyInPlace, CopyToStandardOutput };
    bool MakeTemporary(const std::string& folder, const std::string& base, std::string* error);
    bool CopyTo(int fd, std::string* error);
    void Discard();

    Way way_ = Way::Rename;
    std::string target_; // as given, for messages
    std::string final_;  // the path that is written, links followed
    std::string temporary_;
    int slot_ = -1; // in the signal cleanup
};

#endif
