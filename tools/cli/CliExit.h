#pragma once

// Ends a subcommand with an exit status; main() turns it into the process's exit code.
struct CliExit {
    static constexpr int kUsage = 2;
    int code;
};
