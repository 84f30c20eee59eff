#include "support/TempTree.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

struct CliRun {
    int status;
    std::string out;
};

// Runs tidewell-cli with the given arguments (already shell-quoted), stdout captured.
CliRun runCli(const std::string& arguments) {
    const std::string command = std::string("'") + TIDEWELL_CLI + "' " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    CliRun run{-1, {}};
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    for (size_t read; (read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        run.out.append(buffer.data(), read);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

TEST(Cli, SizePrintsBytesAndSizeString) {
    TempTree tree;
    tree.writeSized("item/a", 1200000);
    tree.writeSized("item/sub/b", 34567);
    const std::string item = (tree.root() / "item").string();

    const CliRun plain = runCli("size '" + item + "'");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "1234567\t1.23 MB\t" + item + "\n");

    const CliRun json = runCli("size --json '" + item + "'");
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out, "{\"path\":\"" + item + "\",\"bytes\":1234567,\"size\":\"1.23 MB\"}\n");
}

TEST(Cli, BadInputExitsWithTwo) {
    TempTree tree;
    const char* cases[] = {
        "size '/nonexistent/tidewell/path'", "size", "size --bogus .", "", "frobnicate",
    };
    for (const char* arguments : cases) {
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
    EXPECT_EQ(runCli("--version").out, std::string("tidewell-cli ") + TIDEWELL_VERSION + "\n");
}
