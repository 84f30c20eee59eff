/*
 * Checks UninstallQuestion, which turns ticked lists of entries into the confirmation text. The
 * text holds a heading with the count and total size, up to five names with the rest folded into a
 * count, and one line per entry that holds user data.
 */
#include "uninstall/UninstallQuestion.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace {

// Every entry gets the same name. Only application entries are shown by that name; the others are
// shown by path.
std::shared_ptr<AppItem> entry(const std::string& path, std::uint64_t bytes,
                               AppItem::Kind kind = AppItem::Kind::RelatedEntry,
                               bool data = false) {
    auto item = std::make_shared<AppItem>();
    item->kind = kind;
    item->filePath = path;
    item->name = "Chromium";
    item->bytes = bytes;
    item->holdsUserData = data;
    return item;
}

} // namespace

TEST(UninstallQuestion, NamesWhatGoesWithItsTotalAndEveryFolderOfTheUsersData) {
    TempTree tree;
    const std::string home = tree.home().string();
    const auto shared = entry(home + "/.config/shared", 100);
    // There are seven distinct entries, because the shared one counts once: 1000 + 297000000 +
    // 20000000 + 100 + 900 + 5000 + 400 = 317007400 bytes, shown as 317.01 MB. Paths under the
    // home read with ~, and the last two entries fold into "and 2 more".
    const UninstallQuestion question({
        {entry("/usr/share/applications/chromium.desktop", 1000, AppItem::Kind::Application),
         entry(home + "/.config/chromium", 297000000, AppItem::Kind::RelatedEntry, true),
         entry(home + "/.cache/chromium", 20000000), shared,
         entry(home + "/.local/bin/chromium-wrapper", 900)},
        {entry(home + "/Applications/Tool.AppImage", 5000, AppItem::Kind::Application),
         entry(home + "/.local/share/Tool", 400, AppItem::Kind::RelatedEntry, true), shared},
    });
    // The entry both items found goes once and counts once.
    EXPECT_EQ(question.heading(), "Remove 7 items (317.01 MB) for good?");
    EXPECT_EQ(question.names(),
              (std::vector<std::string>{"Chromium", "~/.config/chromium", "~/.cache/chromium",
                                        "~/.config/shared", "~/.local/bin/chromium-wrapper",
                                        "and 2 more"}));
    EXPECT_EQ(question.dataLines(),
              (std::vector<std::string>{"Holds your data: ~/.config/chromium",
                                        "Holds your data: ~/.local/share/Tool"}));
    EXPECT_TRUE(question.text().starts_with(question.heading() + "\nChromium\n"));
    EXPECT_TRUE(question.text().ends_with("\nHolds your data: ~/.local/share/Tool"));
}

TEST(UninstallQuestion, OneItemIsCountedInTheSingular) {
    const UninstallQuestion question({{entry("/opt/x.desktop", 0, AppItem::Kind::Application)}});
    // Zero bytes reads as 0.00 KB.
    EXPECT_EQ(question.heading(), "Remove 1 item (0.00 KB) for good?");
    EXPECT_EQ(question.names(), std::vector<std::string>{"Chromium"});
    EXPECT_TRUE(question.dataLines().empty());
    // A path outside the home is shown unchanged.
    EXPECT_EQ(UninstallQuestion::shownPath("/opt/x.desktop"), "/opt/x.desktop");
}
