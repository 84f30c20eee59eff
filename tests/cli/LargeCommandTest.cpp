/*
 * Runs the `large` command of tidewell-cli on a folder built for it and checks the plain and JSON
 * listings of the largest files, the size tree limited by --depth, and the errors for bad
 * arguments. writeFixture lays out files of known sizes and times, and runCli runs the command
 * with stderr dropped, so its output holds only the listing. The error cases instead merge stderr
 * into the output to compare the messages.
 */
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <utime.h>

namespace fs = std::filesystem;

namespace {

// stderr is thrown away so out can be compared or parsed as the listing alone.
ShellCommand runCli(const std::string& arguments) {
    return ShellCommand::run(std::string("'") + TIDEWELL_CLI + "' " + arguments + " 2>/dev/null");
}

// Sets access and modification time to the same second count; the result of utime is not checked.
void setModified(const fs::path& path, time_t seconds) {
    const utimbuf times{seconds, seconds};
    ::utime(path.c_str(), &times);
}

// A folder with a big file, a folder of files of equal size written at different times,
// a link to a big file elsewhere and a name that breaks lines.
std::string writeFixture(TempTree& tree) {
    // Lives outside pick, so its 9,000,000 bytes can reach pick only through the link, and the
    // expected totals show they never do.
    tree.writeSized("elsewhere/huge", 9'000'000);
    tree.writeSized("pick/video.mkv", 3'000'000);
    setModified(tree.writeSized("pick/photos/old.jpg", 500'000), 1'000'000);
    setModified(tree.writeSized("pick/photos/new.jpg", 500'000), 2'000'000);
    tree.writeSized("pick/photos/raw/deep.raw", 800'000);
    // A newline in the name: the plain listing prints this path in double quotes with the newline
    // written as \n, while JSON keeps the raw character.
    tree.writeSized("pick/bad\nname", 700'000);
    tree.symlink((tree.root() / "elsewhere/huge").string(), "pick/link");
    return (tree.root() / "pick").string();
}

} // namespace

TEST(LargeCommand, ListsTheLargestFilesAndTotalsAsSizeDoes) {
    TempTree tree;
    const std::string pick = writeFixture(tree);
    // With --top 4 the order is 3,000,000, 800,000, 700,000, then the newer of the two
    // 500,000-byte photos.
    const ShellCommand plain = runCli("large --top 4 '" + pick + "'");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "3000000\t3.00 MB\t" + pick + "/video.mkv\n" + "800000\t800.00 KB\t" +
                             pick + "/photos/raw/deep.raw\n" + "700000\t700.00 KB\t\"" + pick +
                             "/bad\\nname\"\n" + "500000\t500.00 KB\t" + pick +
                             "/photos/new.jpg\n");

    const ShellCommand json = runCli("large --json --top 2 --depth 2 '" + pick + "'");
    ASSERT_EQ(json.status, 0);
    const auto object = nlohmann::json::parse(json.out);
    const ShellCommand size = runCli("size --json '" + pick + "'");
    // The total in `large --json` must equal what `size --json` reports for the same folder.
    EXPECT_EQ(object["bytes"], nlohmann::json::parse(size.out)["bytes"]);
    EXPECT_EQ(object["files"].size(), 2U);
    EXPECT_EQ(object["files"][0]["path"], pick + "/video.mkv");
    EXPECT_EQ(object["files"][1]["size"], "800.00 KB");
    const auto& top = object["tree"]["children"];
    std::vector<std::string> names;
    for (const auto& child : top) {
        names.push_back(child["name"]);
    }
    // The children carry 3,000,000, 1,800,000 and 700,000 bytes, followed by the link's small
    // size.
    EXPECT_EQ(names, (std::vector<std::string>{"video.mkv", "photos", "bad\nname", "link"}));
    // 500,000 + 500,000 + 800,000 = 1,800,000: photos counts both pictures and everything under
    // raw.
    EXPECT_EQ(top[1]["bytes"], 1'800'000);
    EXPECT_EQ(top[1]["children"][0]["name"], "raw");
    // With --depth 2, pick's children are level 1 and photos' children are level 2, so raw gets no
    // children key.
    EXPECT_FALSE(top[1]["children"][0].contains("children")); // below the depth asked for
    // The link counts its own size, which is the length of the target path string, not the
    // 9,000,000 bytes it points to.
    EXPECT_EQ(top[3]["bytes"], (tree.root() / "elsewhere/huge").string().size());
}

// With --top 6 the list reads video, deep.raw, bad\nname, new.jpg, old.jpg and link, so entries 3
// and 4 are the two equal photos.
TEST(LargeCommand, EqualSizesListTheNewerFirst) {
    TempTree tree;
    const std::string pick = writeFixture(tree);
    const auto object = nlohmann::json::parse(runCli("large --json --top 6 '" + pick + "'").out);
    EXPECT_EQ(object["files"][3]["path"], pick + "/photos/new.jpg");
    EXPECT_EQ(object["files"][3]["mtime"], 2'000'000);
    EXPECT_EQ(object["files"][4]["path"], pick + "/photos/old.jpg");
}

TEST(LargeCommand, BadInputExitsWithTwoAndSaysWhy) {
    TempTree tree;
    const std::string file = tree.write("file").string();
    // Single-quoted so a temporary path with spaces stays one shell word.
    const std::string root = "'" + tree.root().string() + "'";
    const std::string again = "Run with --help for more information.\n";
    // All cases exit with 2; argument-parser errors end with the --help hint, while folder errors
    // carry the program-name prefix instead.
    const std::pair<std::string, std::string> cases[] = {
        {"large /nonexistent/tidewell", "tidewell-cli: no such folder: /nonexistent/tidewell\n"},
        {"large '" + file + "'", "tidewell-cli: not a folder: " + file + "\n"},
        {"large", "DIR is required\n" + again},
        {"large --top -3 " + root, "--top: '-3' is not a whole number of 0 or more\n" + again},
        {"large --depth x " + root, "--depth: 'x' is not a whole number of 0 or more\n" + again},
    };
    for (const auto& [arguments, message] : cases) {
        // Unlike runCli, stderr is merged here because the messages are what is checked.
        const ShellCommand run =
            ShellCommand::run(std::string("'") + TIDEWELL_CLI + "' " + arguments + " 2>&1");
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, message) << arguments;
    }
}
