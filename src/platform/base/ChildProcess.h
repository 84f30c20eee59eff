#pragma once

#include <string>
#include <vector>

// Runs a program found on PATH with an argument vector (never through a shell) and collects
// what it writes. Standard input is /dev/null, so a program that would ask a question fails
// instead of waiting for an answer nobody gives.
class ChildProcess {
public:
    struct Result {
        bool started = false;
        int status = -1; // the exit status; 128 + signal when it was killed
        std::string out;
        std::string err;

        bool succeeded() const { return started && status == 0; }
    };

    static Result run(const std::vector<std::string>& argv);
    // Asks one process to end (SIGTERM through kill); a pid below 1 would name a group or
    // every process, so it is refused.
    static bool terminate(long long pid);
};
