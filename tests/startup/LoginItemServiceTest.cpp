/*
 * Checks LoginItemService against real folders: how listing retries, which autostart entries may
 * be removed, and how changes behave depending on what stands at the user's autostart folder. The
 * folder table describes each arrangement as a FolderCase. Its arrange function builds the folder,
 * and runCase lists the items and then, through changeWhatIsListed, hides, shows, removes and adds
 * as a user would. expectedTranscript builds the lines that must result, each ending in done or in
 * the row's refusal. The table test also checks that nothing below the dotfiles folder changed, so
 * no change went through a link or a mount.
 */
#include "startup/LoginItemService.h"

#include "support/Jail.h"
#include "support/LogCapture.h"
#include "support/TempTree.h"
#include "support/TestRemoval.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(LoginItemService, ListingWaitsForAFolderThatTimesOutAndGivesUpAfterSixtyTries) {
    struct Case {
        std::vector<int> errors; // what each try answers; 0 lists
        bool listed;
        int waits;
        const char* lastLine;
    };
    // The rows are: one try that lists; two time-outs and then a listing, with a wait before each
    // retry; 61 time-outs, which give up after 60 waits; and an access error, which is not
    // retried.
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
                // Answers the error for try number tries and repeats the last one once the list
                // runs out, so the 61-entry row never reaches a listing; a zero error yields one
                // entry.
                listing.error = each.errors.at(std::min(tries++, each.errors.size() - 1));
                if (listing.error == 0) {
                    listing.entries.resize(1);
                }
                return listing;
            },
            [&waits](std::chrono::seconds pause) {
                // Every pause between tries is one second.
                EXPECT_EQ(pause, std::chrono::seconds(1));
                ++waits;
            });
        EXPECT_EQ(listed.has_value(), each.listed) << each.errors.size();
        EXPECT_EQ(waits, each.waits) << each.errors.size();
        if (each.lastLine != nullptr) {
            ASSERT_FALSE(log.lines().empty());
            // The last log line tells how the listing ended, carrying the row's errno value.
            EXPECT_EQ(log.lines().back(), each.lastLine);
        }
    }
}

// System entries are refused, and so is a user file that only hides the system entry of the same
// name. A path that is no entry at all is refused with its own message.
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

    // A refused removal must leave the file where it was.
    for (const auto& refused : {system, printer, userCopy}) {
        const auto outcome = LoginItemService::removeWithPath(testRemoval(), refused);
        EXPECT_FALSE(outcome.done) << refused;
        EXPECT_TRUE(fs::exists(refused));
    }
    // The refusal names the entry by its Name key and points to hiding instead.
    EXPECT_EQ(LoginItemService::removeWithPath(testRemoval(), system).message,
              "Applet is started for every user of this computer, so it cannot be removed; "
              "hide it instead.");
    EXPECT_EQ(
        LoginItemService::removeWithPath(testRemoval(), tree.home() / "other.desktop").message,
        (tree.home() / "other.desktop").string() + " is not a startup item");

    // An entry of the user's own that shadows nothing is removed.
    const auto outcome = LoginItemService::removeWithPath(testRemoval(), mine);
    EXPECT_TRUE(outcome.done) << outcome.message;
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(system));
}

namespace {

// The suffix shared by the refusals for a link and for a mount point.
constexpr std::string_view kOnlyReal = "; Tidewell changes only a real folder";

std::string desktopEntry(const std::string& name) {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=sh\n";
}

// Every file below folder with its bytes.
std::map<std::string, std::string> contentsBelow(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    // With an error code the iterator does not throw; a missing folder simply leaves the map
    // empty.
    std::error_code error;
    for (const auto& each : fs::recursive_directory_iterator(folder, error)) {
        if (!each.is_regular_file(error)) {
            // Anything that is not a regular file gets a marker, so a new link or pipe below the
            // folder changes the map too.
            contents[each.path().string()] = "<not a file>";
            continue;
        }
        std::ifstream stream(each.path(), std::ios::binary);
        contents[each.path().string()] = {std::istreambuf_iterator<char>(stream), {}};
    }
    return contents;
}

// A home with two entries of the user's (keep, mine) in a dotfiles folder, a system applet
// and a document to add; arrange() decides what stands at the user's autostart folder.
struct FolderCase {
    const char* name;
    std::function<void(TempTree&)> arrange;
    std::vector<std::string> listed; // what the listing still shows, by file stem
    // The refusal every change meets; empty: the changes are made.
    std::function<std::string(const TempTree&)> refusal;
    // Runs between listing and changing, so that the folder changes after it was listed.
    std::function<void(TempTree&)> afterListing = {};
    bool bindMount = false; // the dotfiles folder is bound over the autostart folder
};

// Names the case in test output instead of dumping its bytes.
[[maybe_unused]] void PrintTo(const FolderCase& row, std::ostream* out) {
    *out << row.name;
}

// Builds the refusal for a folder that is a link to relative below home, ending with the shared
// suffix.
std::function<std::string(const TempTree&)> linkTo(const std::string& relative) {
    return [relative](const TempTree& tree) {
        return "the autostart folder is a link to " + (tree.home() / relative).string() +
               std::string(kOnlyReal);
    };
}

// Makes the autostart folder path a link to relative below home.
void linkAutostartTo(TempTree& tree, const std::string& relative) {
    tree.symlink((tree.home() / relative).string(), "home/.config/autostart");
}

// Only the real folder accepts changes. A link to a folder, a dangling link, a folder swapped for
// a link after listing, a folder owned by another user and a bind mount are each refused for every
// change.
const FolderCase kFolderCases[] = {
    {"RealFolder",
     [](TempTree& tree) {
         for (const char* name : {"keep", "mine"}) {
             tree.write(std::string("home/.config/autostart/") + name + ".desktop",
                        desktopEntry(name));
         }
     },
     {"applet", "keep", "mine"},
     [](const TempTree&) {
         return std::string();
     }},
    {"LinkToAFolder",
     [](TempTree& tree) { linkAutostartTo(tree, "dotfiles/autostart"); },
     {"applet", "keep", "mine"},
     linkTo("dotfiles/autostart")},
    {"DanglingLink",
     [](TempTree& tree) { linkAutostartTo(tree, "nowhere"); },
     {"applet"},
     linkTo("nowhere")},
    {"SwappedForALinkAfterListing",
     [](TempTree& tree) {
         // Listing sees a real folder holding only mine; afterListing then renames it and links
         // the dotfiles folder in its place.
         tree.write("home/.config/autostart/mine.desktop", desktopEntry("mine"));
     },
     {"applet", "mine"},
     linkTo("dotfiles/autostart"),
     [](TempTree& tree) {
         fs::rename(tree.home() / ".config/autostart", tree.home() / ".config/autostart.old");
         linkAutostartTo(tree, "dotfiles/autostart");
     }},
    {"OwnedByAnotherUser",
     [](TempTree& tree) {
         // The folder is given to user ID 4321, so the table test runs this row only as root.
         tree.write("home/.config/autostart/mine.desktop", desktopEntry("mine"));
         ::chown((tree.home() / ".config/autostart").c_str(), 4321, 4321);
     },
     {"applet", "mine"},
     [](const TempTree&) {
         return std::string("the autostart folder belongs to user ID 4321; Tidewell changes "
                            "only a folder of yours");
     }},
    {"BindMountOfAnotherFolder",
     [](TempTree& tree) { tree.mkdir("home/.config/autostart"); },
     {"applet", "keep", "mine"},
     [](const TempTree&) {
         // The mount itself is made in runCase, because this row sets bindMount.
         return "the autostart folder is a mount point" + std::string(kOnlyReal);
     },
     {},
     true},
};

// Changes what the listing shows, as a user would: hides and shows every item, removes mine
// (as listed), adds a document. Answers "ITEM ACTION: OUTCOME" lines, OUTCOME being "done" or
// the reason.
std::string changeWhatIsListed(TempTree& tree, const FolderCase& row) {
    // The listing comes first, and each change uses only what it recorded.
    const auto listed = LoginItemService::listAllItems();
    if (!listed) {
        return "not listed";
    }
    // The swapped row is refused even though its listing saw a real folder, so the folder is
    // checked again when each change is made.
    if (row.afterListing) {
        row.afterListing(tree);
    }
    std::string transcript;
    // Records done, or else the outcome's message, so a refused change writes its reason into the
    // transcript.
    const auto note = [&transcript](const std::string& what, const auto& outcome) {
        transcript += what + ": " + (outcome.done ? "done" : outcome.message) + "\n";
    };
    for (const auto& entry : *listed) {
        const std::string item = entry.entry.stem().string();
        if (item == "mine") {
            note(item + " remove",
                 LoginItemService::removeWithPath(testRemoval(), entry.entry, entry.found));
            continue;
        }
        note(item + " hide", LoginItemService::setHidden(entry.entry, true));
        note(item + " show", LoginItemService::setHidden(entry.entry, false));
    }
    note("add", LoginItemService::addWithPath(tree.home() / "Documents/todo.txt", false));
    return transcript;
}

std::string expectedTranscript(const FolderCase& row, const std::string& outcome) {
    std::string transcript;
    for (const auto& item : row.listed) {
        for (const char* action :
             item == "mine" ? std::vector{" remove: "} : std::vector{" hide: ", " show: "}) {
            transcript.append(item).append(action).append(outcome).append("\n");
        }
    }
    return transcript + "add: " + outcome + "\n";
}

std::optional<std::string> runCase(TempTree& tree, const FolderCase& row) {
    if (!row.bindMount) {
        return changeWhatIsListed(tree, row);
    }
    // The dotfiles folder is bound over the autostart folder inside a private mount namespace
    // before the changes run.
    return Jail::runWithPrivateMounts([&] {
        const fs::path source = tree.home() / "dotfiles/autostart";
        const fs::path autostart = tree.home() / ".config/autostart";
        if (::mount(source.c_str(), autostart.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return std::string("no bind mount");
        }
        return changeWhatIsListed(tree, row);
    });
}

} // namespace

class LoginItemFolderTable : public ::testing::TestWithParam<FolderCase> {};

TEST_P(LoginItemFolderTable, ChangesOnlyInARealFolderOfTheUsers) {
    const FolderCase& row = GetParam();
    // Only the bind-mount row needs the jail.
    if (const auto why = row.bindMount ? Jail::unavailable() : std::nullopt) {
        GTEST_SKIP() << *why;
    }
    if (std::string_view(row.name) == "OwnedByAnotherUser" && ::geteuid() != 0) {
        GTEST_SKIP() << "giving a folder to another user needs root";
    }
    TempTree tree;
    tree.write("home/dotfiles/autostart/keep.desktop", desktopEntry("keep"));
    tree.write("home/dotfiles/autostart/mine.desktop", desktopEntry("mine"));
    tree.write("sysroot/etc/xdg/autostart/applet.desktop", desktopEntry("applet"));
    tree.write("home/Documents/todo.txt", "milk");
    row.arrange(tree);
    // Snapshot of the dotfiles folder, which the links and the bind mount lead into.
    const auto before = contentsBelow(tree.home() / "dotfiles");

    const auto transcript = runCase(tree, row);
    const std::string refusal = row.refusal(tree);
    // With no refusal every line must say done; otherwise every line must carry the same refusal.
    EXPECT_EQ(transcript, expectedTranscript(row, refusal.empty() ? "done" : refusal));
    // Nothing reached through a link or a mount may be written.
    EXPECT_EQ(contentsBelow(tree.home() / "dotfiles"), before);
    // A change must not create the dangling link's target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree.home() / "nowhere")));
    // For the real folder only: mine is gone, applet has an entry in the user's folder after being
    // hidden and shown, and the added document has its entry.
    if (refusal.empty()) {
        EXPECT_FALSE(fs::exists(tree.home() / ".config/autostart/mine.desktop"));
        EXPECT_TRUE(fs::exists(tree.home() / ".config/autostart/applet.desktop"));
        EXPECT_TRUE(fs::exists(tree.home() / ".config/autostart/todo.txt.desktop"));
    }
}

// Each instance is named after its row.
INSTANTIATE_TEST_SUITE_P(EveryFolder, LoginItemFolderTable, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });
