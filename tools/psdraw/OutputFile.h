// An output written beside its final name and moved onto it only when it is
// complete, so a failure leaves neither a partial file nor a clobbered one.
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

    // Creates an empty temporary file in the folder of target, readable as a
    // new file would be. False, with the reason in *error, if it cannot.
    bool Create(const std::string& target, std::string* error);
    const std::string& TemporaryName() const { return temporary_; }
    // Renames the temporary file onto the target.
    bool Commit(std::string* error);

private:
    std::string target_;
    std::string temporary_;
};

#endif
