#pragma once

#include <string>

// Runs a line through /bin/sh and captures its standard output, for tests that drive real
// command-line tools.
struct ShellCommand {
    int status = -1; // the exit status, -1 when it did not exit normally
    std::string out;

    static ShellCommand run(const std::string& line);
    // The text as one single-quoted shell word.
    static std::string quoted(const std::string& text);
};
