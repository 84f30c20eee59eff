#include "startup/LoginItemService.h"

#include "support/LogCapture.h"
#include "support/TempTree.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(LoginItemService, ListingWaitsForAFolderThatTimesOutAndGivesUpAfterSixtyTries) {
    struct Case {
        std::vector<int> errors; // what each try answers; 0 lists
        bool listed;
        int waits;
        const char* lastLine;
    };
    const Case cases[] = {
        {{0}, true, 0, nullptr},
        {{ETIMEDOUT, ETIMEDOUT, 0}, true, 2, "Get login items error 110 occur."},
        {std::vector<int>(61, ETIMEDOUT), false, 60, "Get login items error 110 and timeout."},
        {{EACCES}, false, 0, "Couldn't list login items error 13"},
    };
    for (const auto& each : cases) {
        LogCapture log;
        std::size_t tries = 0;
        int waits = 0;
        const auto listed = LoginItemService::listAllItems(
            [&] {
                AutostartFolder::Listing listing;
                listing.error = each.errors.at(std::min(tries++, each.errors.size() - 1));
                if (listing.error == 0) {
                    listing.entries.resize(1);
                }
                return listing;
            },
            [&waits](std::chrono::seconds pause) {
                EXPECT_EQ(pause, std::chrono::seconds(1));
                ++waits;
            });
        EXPECT_EQ(listed.has_value(), each.listed) << each.errors.size();
        EXPECT_EQ(waits, each.waits) << each.errors.size();
        if (each.lastLine != nullptr) {
            ASSERT_FALSE(log.lines().empty());
            EXPECT_EQ(log.lines().back(), each.lastLine);
        }
    }
}

TEST(LoginItemService, RemovesOnlyTheUsersOwnEntries) {
    TempTree tree;
    const auto mine =
        tree.write("home/.config/autostart/mine.desktop", "[Desktop Entry]\nName=Mine\nExec=sh\n");
    const auto system = tree.write("sysroot/etc/xdg/autostart/applet.desktop",
                                   "[Desktop Entry]\nName=Applet\nExec=sh\n");
    const auto printer = tree.write("sysroot/etc/xdg/autostart/printer.desktop",
                                    "[Desktop Entry]\nName=Printer\nExec=sh\n");
    const auto userCopy =
        tree.write("home/.config/autostart/printer.desktop", "[Desktop Entry]\nHidden=true\n");

    for (const auto& refused : {system, printer, userCopy}) {
        const auto outcome = LoginItemService::removeWithPath(refused);
        EXPECT_FALSE(outcome.done) << refused;
        EXPECT_TRUE(fs::exists(refused));
    }
    EXPECT_EQ(LoginItemService::removeWithPath(system).message,
              "Applet is started for every user of this computer, so it cannot be removed; "
              "hide it instead.");
    EXPECT_EQ(LoginItemService::removeWithPath(tree.home() / "other.desktop").message,
              (tree.home() / "other.desktop").string() + " is not a startup item");

    const auto outcome = LoginItemService::removeWithPath(mine);
    EXPECT_TRUE(outcome.done) << outcome.message;
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(system));
}
