// psdraw's command line.
#ifndef PSDRAW_OPTIONS_H
#define PSDRAW_OPTIONS_H

#include <string>

// Exit statuses.
const int kDone = 0;
const int kFileFailed = 1; // a file could not be read or written, or the pipe command failed
const int kBadInput = 2;   // a fault in the scene or in the arguments

struct Options {
    std::string scene;  // a file, or "-" for standard input
    std::string output; // a file, or "-" for standard output
    std::string png;
    std::string pipe;
    int dpi = 150;
    bool dpiGiven = false;
    bool pipeGiven = false;
    bool page = false; // --page: a page on a sheet rather than a figure
};

// Reads the arguments into *options. Returns -1 to go on, or the status to
// exit with: --help and --version are answered here, and wrong arguments
// are reported.
int ReadArguments(int argc, char** argv, Options* options);

#endif
