/*
 * Checks UninstallRemoval::run, which works through each ticked list in turn. Packaged
 * applications go to the package uninstaller and other entries go to the file remover, with a
 * callback after every entry carrying a running count. A fake AppUninstaller is put into the
 * platform services for each test, and UninstallProgress turns the callbacks into percentages and
 * an end message. The tests cover progress, a refused package, an entry shared by two lists, and a
 * file replaced after it was found.
 */
#include "uninstall/UninstallRemoval.h"

#include "platform/apps/AppUninstaller.h"
#include "platform/base/PlatformServices.h"
#include "support/ScopedPlatform.h"
#include "support/TempTree.h"
#include "uninstall/RelatedAppFilesScanner.h"
#include "uninstall/UninstallProgress.h"

#include <gtest/gtest.h>

namespace {

// A package manager that refuses the packages named refused and records the others.
class FakeUninstaller : public AppUninstaller {
public:
    // Records every package it is asked to remove. It returns a failed outcome with a reason only
    // for the one named in refused.
    Outcome uninstall(const PackageOwner& owner) override {
        asked.push_back(owner.name);
        if (owner.name == refused) {
            return {false, "Removing " + owner.name +
                               " would also remove libx-tools; nothing "
                               "was removed"};
        }
        return {true, {}};
    }
    std::string refused;
    std::vector<std::string> asked;
};

class UninstallRemovalTest : public ::testing::Test {
protected:
    // m_uninstaller is declared before m_platform, so it already exists when its address goes into
    // the services that ScopedPlatform installs.
    UninstallRemovalTest() : m_platform(withUninstaller(m_uninstaller)) {}

    static PlatformServices withUninstaller(FakeUninstaller& uninstaller) {
        PlatformServices services = PlatformServices::current();
        services.appUninstaller = &uninstaller;
        return services;
    }

    std::shared_ptr<AppItem> entry(const std::string& relative, std::size_t bytes) {
        // The file holds bytes copies of 'x', so its size equals bytes and the freed total can be
        // checked exactly.
        const auto path = m_tree.write(relative, std::string(bytes, 'x'));
        auto item = RelatedAppFilesScanner::aConstructItem(path.string(), 0);
        item->kind = AppItem::Kind::RelatedEntry;
        return item;
    }
    std::shared_ptr<AppItem> package(const std::string& name) {
        auto item = RelatedAppFilesScanner::constructItem(
            m_tree
                .write("sysroot/usr/share/applications/" + name + ".desktop",
                       "[Desktop Entry]\nType=Application\nName=" + name + "\n")
                .string(),
            0);
        item->owner.kind = PackageOwner::Kind::Deb;
        item->owner.name = name;
        // The package's size is set by hand, and this 5000 is what a successful uninstall adds to
        // the freed bytes.
        item->bytes = 5000;
        return item;
    }

    TempTree m_tree;
    FakeUninstaller m_uninstaller;
    ScopedPlatform m_platform;
};

} // namespace

TEST_F(UninstallRemovalTest, ProgressReachesAHundredWithTheLastOfFourEntries) {
    const UninstallRemoval::Entries first = {package("calc"), entry("home/.config/calc", 1000)};
    const UninstallRemoval::Entries second = {entry("home/.cache/web", 2000),
                                              entry("home/.config/web", 30)};
    UninstallProgress figures;
    figures.setChosen(2, AppItem::Kind::Application);
    std::vector<int> percents;
    const auto report = UninstallRemoval::run(
        {first, second},
        [&](const AppItem& entry, const RemovalResult& result, int done, int all) {
            EXPECT_TRUE(result.removed);
            EXPECT_FALSE(figures.finished());
            percents.push_back(figures.report(entry.filePath, result.removed, result.freedBytes,
                                              result.reason, done, all));
        },
        *PlatformServices::current().fileRemover);
    // Four entries across two lists make each step worth 25 percent.
    EXPECT_EQ(percents, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(figures.totalSize(), report.freedBytes);
    // 5000 + 1000 + 2000 + 30 = 8030 bytes, which reads as 8.03 KB. The count of two applications
    // comes from setChosen.
    EXPECT_EQ(figures.message(), "Tidewell has removed 2 applications and the files you ticked. "
                                 "Freed 8.03 KB of disk space.");
    EXPECT_EQ(report.freedBytes, 5000u + 1000 + 2000 + 30);
    EXPECT_TRUE(report.failures.empty());
    // Only the packaged entry reaches the uninstaller; the other entries go through the file
    // remover.
    EXPECT_EQ(m_uninstaller.asked, std::vector<std::string>{"calc"});
    EXPECT_FALSE(std::filesystem::exists(m_tree.home() / ".config/web"));
}

TEST_F(UninstallRemovalTest, ARefusalKeepsThatItemsFilesAndOtherItemsStillGo) {
    m_uninstaller.refused = "libx";
    const UninstallRemoval::Entries refused = {package("libx"), entry("home/.config/libx", 10)};
    const UninstallRemoval::Entries image = {entry("home/Applications/Tool.AppImage", 100),
                                             entry("home/.config/Tool", 10)};
    UninstallProgress figures;
    const auto report = UninstallRemoval::run(
        {refused, image},
        [&](const AppItem& entry, const RemovalResult& result, int done, int all) {
            figures.report(entry.filePath, result.removed, result.freedBytes, result.reason, done,
                           all);
        },
        *PlatformServices::current().fileRemover);
    ASSERT_EQ(report.failures.size(), 2u);
    EXPECT_EQ(report.failures[0].reason,
              "Removing libx would also remove libx-tools; nothing was removed");
    // With the package refused, its leftover is not tried and fails with a reason of its own. Both
    // entries of the other list go, freeing 100 + 10 = 110 bytes, shown as 0.11 KB.
    EXPECT_EQ(report.failures[1].path, (m_tree.home() / ".config/libx").string());
    EXPECT_EQ(report.failures[1].reason, "kept, as libx was not uninstalled");
    EXPECT_TRUE(std::filesystem::exists(m_tree.home() / ".config/libx"));
    EXPECT_FALSE(std::filesystem::exists(m_tree.home() / "Applications/Tool.AppImage"));
    EXPECT_FALSE(std::filesystem::exists(m_tree.home() / ".config/Tool"));
    EXPECT_EQ(report.freedBytes, 110u);
    // The end view says what stayed and why, never that everything went.
    EXPECT_EQ(figures.message(),
              "Tidewell could not remove 2 entries. Freed 0.11 KB of disk space.\n" +
                  refused[0]->filePath +
                  ": Removing libx would also remove libx-tools; nothing was removed\n" +
                  refused[1]->filePath + ": kept, as libx was not uninstalled");
}

TEST(UninstallProgress, TheEndMessageCountsTheChosenItemsOfTheirKind) {
    struct Case {
        std::size_t count;
        AppItem::Kind kind;
        const char* counted;
    };
    const Case cases[] = {{1, AppItem::Kind::Application, "1 application"},
                          {3, AppItem::Kind::Application, "3 applications"},
                          {1, AppItem::Kind::Widget, "1 widget"},
                          {2, AppItem::Kind::Plugin, "2 plug-ins"}};
    for (const Case& c : cases) {
        UninstallProgress figures;
        figures.setChosen(c.count, c.kind);
        // One finished report with nothing freed is enough for the end message. The counted word
        // follows the kind, and Plugin reads "plug-ins".
        figures.report("/x", true, 0, {}, 1, 1);
        EXPECT_EQ(figures.message(), std::string("Tidewell has removed ") + c.counted +
                                         " and the files you ticked. Freed 0.00 KB of disk space.");
    }
}

TEST_F(UninstallRemovalTest, AnEntryFoundForTwoItemsIsRemovedAndCountedOnce) {
    const auto shared = entry("home/.config/shared", 700);
    std::vector<std::string> reported;
    const auto report = UninstallRemoval::run(
        {{entry("home/.config/a", 1), shared}, {shared, entry("home/.config/b", 2)}},
        [&](const AppItem& item, const RemovalResult&, int done, int all) {
            // An entry built by aConstructItem is named after the last part of its path, so "a"
            // stands for home/.config/a.
            reported.push_back(item.name + " " + std::to_string(done) + "/" + std::to_string(all));
        },
        *PlatformServices::current().fileRemover);
    EXPECT_EQ(report.freedBytes, 703u);
    // The shared entry is removed and reported once, so the count is 3 rather than 4 and the freed
    // total is 1 + 700 + 2 = 703.
    EXPECT_EQ(reported, (std::vector<std::string>{"a 1/3", "shared 2/3", "b 3/3"}));
}

TEST_F(UninstallRemovalTest, AnEntrySwappedAfterItWasFoundStays) {
    const auto found = entry("home/.config/app", 10);
    // Written before the swap, so it cannot take the found file's inode.
    const auto other = m_tree.write("home/.config/other", "someone else's");
    // The rename puts a different file at the found path, so the path still matches but the file
    // is no longer the one that was found.
    std::filesystem::rename(other, m_tree.home() / ".config/app");
    // An empty callback is passed, and run still finishes and reports the swapped entry as its one
    // failure.
    const auto report =
        UninstallRemoval::run({{found}}, {}, *PlatformServices::current().fileRemover);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(m_tree.home() / ".config/app"));
}
