/*
 * Runs tidewell-cli's `quick` and `update-check` commands as child processes. The quick test
 * installs only the notifications settings schema in a temporary tree, then lists the switches,
 * sets one and reads the stored key back. It also separates failures, which exit with 1, from bad
 * input, which exits with 2. The update check reads a plist feed from a local release server, and
 * also points at an unreachable address and at a file URL.
 */
#include "support/GSettingsFixture.h"
#include "support/ReleaseServer.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// stderr is dropped so out is only the listing or JSON.
ShellCommand runCli(const std::string& arguments) {
    return ShellCommand::run(std::string("'") + TIDEWELL_CLI + "' " + arguments + " 2>/dev/null");
}

} // namespace

TEST(QuickCli, ListsAndSetsSwitches) {
    TempTree tree;
    // Only the notifications schema exists, so switches backed by other settings read as
    // unavailable, as switches[0] does.
    const GSettingsFixture settings(tree, {GSettingsFixture::kNotifications});

    const ShellCommand listed = runCli("quick --json");
    ASSERT_EQ(listed.status, 0);
    const auto json = nlohmann::json::parse(listed.out);
    ASSERT_EQ(json["switches"].size(), 8u);
    EXPECT_EQ(json["switches"][5],
              nlohmann::json({{"name", "do-not-disturb"}, {"state", "off"}, {"available", true}}));
    EXPECT_EQ(json["switches"][0]["available"], false);

    EXPECT_EQ(runCli("quick do-not-disturb on").status, 0);
    // Turning do-not-disturb on is stored as show-banners = false.
    EXPECT_EQ(settings.get(GSettingsFixture::kNotifications, "show-banners"), "false");
    EXPECT_NE(runCli("quick").out.find("do-not-disturb\ton\n"), std::string::npos);

    // A switch this desktop lacks fails with a reason; bad input is a usage error.
    EXPECT_EQ(runCli("quick dock-autohide on").status, 1);
    // Also a failure with status 1 rather than a usage error.
    EXPECT_EQ(runCli("quick prevent-sleep on").status, 1);
    // Each of these is bad input: it exits with 2 and gives a one-line hint on stderr.
    const std::pair<const char*, const char*> bad[] = {
        {"quick wifi on",
         "tidewell-cli: no quick switch wifi (tidewell-cli quick --help lists them)\n"},
        {"quick do-not-disturb maybe",
         "tidewell-cli: say on or off: tidewell-cli quick do-not-disturb on|off\n"},
        {"quick dark-mode", "tidewell-cli: say on or off: tidewell-cli quick dark-mode on|off\n"},
    };
    for (const auto& [arguments, message] : bad) {
        const ShellCommand run =
            ShellCommand::run(std::string("'") + TIDEWELL_CLI + "' " + arguments + " 2>&1");
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, message) << arguments;
    }
}

TEST(QuickCli, UpdateCheckAnswersEachOutcome) {
    TempTree tree;
    // The feed's numbered keys 1 and 2 become the features list in that order, next to the Version
    // string.
    tree.write("site/latest.plist",
               "<plist version=\"1.0\"><dict><key>VersionCheck</key><integer>106</integer>"
               "<key>Version</key><string>2.1</string><key>1</key><string>One.</string>"
               "<key>2</key><string>Two.</string></dict></plist>");
    const ReleaseServer server(tree.root() / "site");

    const ShellCommand newer =
        runCli("update-check --json --feed " + ShellCommand::quoted(server.url("latest.plist")));
    EXPECT_EQ(newer.status, 0);
    EXPECT_EQ(nlohmann::json::parse(newer.out),
              nlohmann::json(
                  {{"result", "new-release"}, {"version", "2.1"}, {"features", {"One.", "Two."}}}));
    // Plain text numbers each feature as "N:text" under a heading line.
    EXPECT_EQ(runCli("update-check --feed " + ShellCommand::quoted(server.url("latest.plist"))).out,
              "New features of version 2.1:\n1:One.\n2:Two.\n");

    // Redirections apply left to right: stderr joins the captured pipe first, then stdout alone
    // goes to /dev/null, so out holds only the error line.
    const ShellCommand offline =
        ShellCommand::run(std::string("'") + TIDEWELL_CLI + "' update-check --feed " +
                          ReleaseServer::deadUrl() + " 2>&1 >/dev/null");
    EXPECT_EQ(offline.status, 1);
    EXPECT_EQ(offline.out, "tidewell-cli: no network\n");
    // A file: URL feed is rejected as bad input, status 2.
    EXPECT_EQ(runCli("update-check --feed file:///etc/passwd").status, 2);
}
