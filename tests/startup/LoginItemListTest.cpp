#include "startup/LoginItemList.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

AutostartEntry at(const std::string& target, bool hidden = false, bool missing = false) {
    AutostartEntry entry;
    entry.target = target;
    entry.hidden = hidden;
    entry.missing = missing;
    entry.entry = "/home/u/.config/autostart/" + std::filesystem::path(target).filename().string() +
                  ".desktop";
    return entry;
}

std::vector<std::string> shown(const LoginItemList& list) {
    std::vector<std::string> rows;
    for (const auto& item : list.allItems()) {
        rows.push_back(item.path + (item.bIsSelected ? " hidden" : ""));
    }
    return rows;
}

using Rows = std::vector<std::string>;

} // namespace

TEST(LoginItemList, MirrorsTheListingInItsOwnWay) {
    LoginItemList list;
    list.update(std::vector{at("/usr/bin/a"), at("/gone", false, true), at("/usr/bin/b")});
    // A missing program is listed and marked, so that its entry can be removed.
    EXPECT_EQ(shown(list), (Rows{"/usr/bin/a", "/gone", "/usr/bin/b"}));
    EXPECT_TRUE(list.allItems()[1].missing);
    list.update(std::vector{at("/usr/bin/a"), at("/usr/bin/b")});

    // Something new comes at the end, whatever its place in the listing.
    list.update(std::vector{at("/usr/bin/0"), at("/usr/bin/a"), at("/usr/bin/b")});
    EXPECT_EQ(shown(list), (Rows{"/usr/bin/a", "/usr/bin/b", "/usr/bin/0"}));

    // The same count: the newcomer is added and the one that went is kept for now.
    list.update(std::vector{at("/usr/bin/0"), at("/usr/bin/b", true), at("/usr/bin/c")});
    EXPECT_EQ(shown(list), (Rows{"/usr/bin/a", "/usr/bin/b hidden", "/usr/bin/0", "/usr/bin/c"}));

    // A shorter listing drops what is no longer there, and only that.
    list.update(std::vector{at("/usr/bin/0"), at("/usr/bin/b"), at("/usr/bin/c")});
    EXPECT_EQ(shown(list), (Rows{"/usr/bin/b hidden", "/usr/bin/0", "/usr/bin/c"}));

    // Two entries that start the same program are two items.
    AutostartEntry other = at("/usr/bin/c");
    other.entry = "/home/u/.config/autostart/other.desktop";
    list.update(std::vector{at("/usr/bin/0"), at("/usr/bin/b"), at("/usr/bin/c"), other});
    EXPECT_EQ(shown(list), (Rows{"/usr/bin/b", "/usr/bin/0", "/usr/bin/c", "/usr/bin/c"}));

    // A failed listing empties the list.
    list.update(std::nullopt);
    EXPECT_EQ(shown(list), Rows{});
}

TEST(LoginItemList, AnItemShowsItsNameAndKind) {
    struct Case {
        const char* name;
        const char* target;
        const char* shownName;
        const char* kind;
        const char* image;
    };
    const Case cases[] = {
        {"Sync", "/usr/bin/sync-tool", "Sync", "", ""},
        {"", "/home/u/Documents/Plan 2027.odt", "Plan 2027.odt", "odt", ""},
        {"", "/home/u/Projects.old/", "Projects.old", "", "folder"},
        {"Web", "/opt/web/web.AppImage", "Web", "AppImage", ""},
    };
    for (const auto& each : cases) {
        AutostartEntry entry = at(each.target);
        entry.name = each.name;
        const StartupItem item = LoginItemList::constructLoginItem(entry, true);
        EXPECT_EQ(item.name, each.shownName) << each.target;
        EXPECT_EQ(item.subName, each.kind) << each.target;
        EXPECT_EQ(item.image, each.image) << each.target;
        EXPECT_TRUE(item.bIsSelected);
    }
    // An entry that cannot be read starts nothing: it goes by its file's name.
    AutostartEntry broken;
    broken.entry = "/home/u/.config/autostart/broken.desktop";
    broken.missing = true;
    EXPECT_EQ(LoginItemList::constructLoginItem(broken, false).name, "broken");
}
