#pragma once

#include <cstdint>

// Ends a subcommand with an exit status; main() turns it into the process's exit code.
struct CliExit {
    static constexpr int kUsage = 2;
    int code;

    explicit CliExit(int exitCode) : code(exitCode) {}

    // Like du: a walk that left folders out says so on standard error, with what that means
    // for the result, and fails (1); 0 when it read everything.
    static int reportUnread(std::uint64_t folders, const char* consequence);
};
