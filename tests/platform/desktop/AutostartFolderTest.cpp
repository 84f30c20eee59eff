/*
 * Tests listing, adding and hiding autostart entries kept in the user's .config/autostart and the
 * system's etc/xdg/autostart under the fixture root. list() merges both folders, with a user file
 * overriding the system file of the same name. For each entry it reports what the entry starts,
 * plus flags for hidden, system, missing and other-desktop. add() writes a new entry for a
 * program, document or folder, or copies an application entry. setHidden rewrites both hide keys
 * and gives a system entry a user copy. writeAtomically replaces one file in the folder, and after
 * a failure leaves neither a half-written nor a temporary file.
 */
#include "platform/desktop/AutostartFolder.h"

#include "platform/base/UniqueFd.h"
#include "support/TempTree.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Prefixes the group header and the Type=Application line.
std::string entry(const std::string& keys) {
    return "[Desktop Entry]\nType=Application\n" + keys;
}

std::string textOf(const fs::path& file) {
    std::ifstream stream(file);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Writes a shell script and marks it 0755, so it is an executable file.
fs::path executable(TempTree& tree, const std::string& relative) {
    auto file = tree.write(relative, "#!/bin/sh\n");
    ::chmod(file.c_str(), 0755);
    return file;
}

// A row's path may lie in the user or the system folder, so rows are matched by file name; nullptr
// when none matches.
const AutostartEntry* named(const AutostartFolder::Listing& listing, const std::string& file) {
    for (const auto& each : listing.entries) {
        if (each.entry.filename() == file) {
            return &each;
        }
    }
    return nullptr;
}

} // namespace

TEST(AutostartFolder, ListsUserAndSystemEntriesWithWhatTheyStart) {
    TempTree tree;
    tree.setEnv("XDG_CURRENT_DESKTOP", "GNOME");
    const auto tool = executable(tree, "sysroot/opt/My Tools/sync tool");
    const auto notes = tree.mkdir("home/Documents/Notes");
    const auto plan = tree.write("home/Documents/Plan für 2027.odt");
    const std::string user = "home/.config/autostart/";
    const std::string system = "sysroot/etc/xdg/autostart/";
    // The path holds spaces, so it is quoted in Exec. The listed target must be the bare path,
    // without the quotes or the %U field code.
    tree.write(user + "sync.desktop",
               entry("Name=Sync\nExec=\"" + tool.string() + "\" --quiet %U\n"));
    tree.write(user + "notes.desktop", entry("Name=Notes\nExec=xdg-open " + notes.string() + "\n"));
    tree.write(user + "plan.desktop", entry("Exec=gio open \"file://" + tree.home().string() +
                                            "/Documents/Plan%20f%C3%BCr%202027.odt\"\n"));
    tree.write(user + "gone.desktop", entry("Name=Gone\nExec=/no/such/program\n"));
    // Exec exists, but TryExec names a program that is not found, so the entry must count as
    // missing.
    tree.write(user + "tryexec.desktop",
               entry("Name=T\nExec=\"" + tool.string() + "\"\nTryExec=no-such-program\n"));
    tree.write(user + "broken.desktop", "Name=No group\n");
    // Repeated keys: the first value of each wins, so the name is First and Exec=sh is found.
    tree.write(user + "twice.desktop", entry("Name=First\nName=Second\nExec=sh\nExec=ls\n"));
    tree.write(user + "readme.txt", "not an entry");
    tree.write(system + "kde.desktop", entry("Name=K\nExec=sh\nOnlyShowIn=KDE;\n"));
    tree.write(system + "applet.desktop", entry("Name=Applet\nExec=sh\n"));
    tree.write(system + "overridden.desktop", entry("Name=Printer\nExec=sh\n"));
    tree.write(user + "overridden.desktop", "[Desktop Entry]\nHidden=true\n");

    const auto listing = AutostartFolder::list();
    EXPECT_EQ(listing.error, 0);
    // Eleven .desktop files give 10 rows: the two overridden.desktop files merge into one row and
    // readme.txt is skipped.
    ASSERT_EQ(listing.entries.size(), 10u);
    struct Row {
        const char* file;
        std::string target;
        bool hidden, system, missing, otherDesktop;
    };
    // A bare Exec=xdg-open of a folder gives a target with a trailing slash. broken.desktop, which
    // lacks the group, is listed but missing. OnlyShowIn=KDE under a GNOME session sets
    // otherDesktop. The user override holding only Hidden=true makes its row hidden while system
    // stays set.
    const Row rows[] = {
        {"sync.desktop", tool.string(), false, false, false, false},
        {"notes.desktop", notes.string() + "/", false, false, false, false},
        {"plan.desktop", plan.string(), false, false, false, false},
        {"gone.desktop", "/no/such/program", false, false, true, false},
        {"tryexec.desktop", tool.string(), false, false, true, false},
        {"broken.desktop", "", false, false, true, false},
        {"kde.desktop", "", false, true, false, true},
        {"applet.desktop", "", false, true, false, false},
        {"overridden.desktop", "", true, true, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const AutostartEntry* found = named(listing, row.file);
        ASSERT_NE(found, nullptr);
        // An empty target in a row means the target is not checked.
        if (!row.target.empty()) {
            EXPECT_EQ(found->target, row.target);
        }
        EXPECT_EQ(found->hidden, row.hidden);
        EXPECT_EQ(found->system, row.system);
        EXPECT_EQ(found->missing, row.missing);
        EXPECT_EQ(found->otherDesktop, row.otherDesktop);
    }
    // The user's copy decides, under the system entry's name.
    EXPECT_EQ(named(listing, "overridden.desktop")->entry,
              tree.home() / ".config/autostart/overridden.desktop");
    EXPECT_EQ(named(listing, "overridden.desktop")->name, "Printer");
    EXPECT_EQ(named(listing, "twice.desktop")->name, "First");
    EXPECT_EQ(named(listing, "twice.desktop")->missing, false);
}

TEST(AutostartFolder, AddWritesAnEntryThatRunsOrOpensWhatWasChosen) {
    TempTree tree;
    // The file name holds quotes, a space and $1, which the written Exec must quote so the listing
    // reads back exactly this path.
    const auto program = executable(tree, "home/bin/backup \"now\" $1");
    const auto document = tree.write("home/Documents/Liste überall 100%.txt", "x");
    const auto folder = tree.mkdir("home/Projects");
    const auto app = tree.write("sysroot/usr/share/applications/org.example.Mail.desktop",
                                entry("Name=Mail\nExec=sh\nHidden=false\n"));
    for (const auto& [path, hidden] :
         std::vector<std::pair<fs::path, bool>>{{program, false},
                                                {document, true},
                                                {fs::path(folder.string() + "/"), false},
                                                {app, true}}) {
        const auto outcome = AutostartFolder::add(path, hidden);
        ASSERT_TRUE(outcome.done) << outcome.message;
    }
    const auto listing = AutostartFolder::list();
    ASSERT_EQ(listing.entries.size(), 4u);
    std::map<std::string, AutostartEntry> byTarget;
    for (const auto& each : listing.entries) {
        byTarget[each.target] = each;
        EXPECT_FALSE(each.missing) << each.target;
    }
    ASSERT_TRUE(byTarget.contains(program.string()));
    ASSERT_TRUE(byTarget.contains(document.string()));
    ASSERT_TRUE(byTarget.contains(folder.string() + "/"));
    // The copied entry runs sh, found on PATH, which may resolve in either folder.
    ASSERT_TRUE(byTarget.contains("/bin/sh") || byTarget.contains("/usr/bin/sh"));
    EXPECT_FALSE(byTarget[program.string()].hidden);
    EXPECT_TRUE(byTarget[document.string()].hidden);
    EXPECT_EQ(byTarget[document.string()].name, "Liste überall 100%.txt");
    EXPECT_EQ(byTarget[folder.string() + "/"].iconName, "folder");
    // The copied entry keeps its name; hidden in a way every desktop honours.
    const std::string copied = textOf(tree.home() / ".config/autostart/org.example.Mail.desktop");
    EXPECT_NE(copied.find("Hidden=true\nX-GNOME-Autostart-enabled=false\n"), std::string::npos)
        << copied;
    // The source's Hidden=false must be removed rather than left beside the new key.
    EXPECT_EQ(copied.find("Hidden=false"), std::string::npos) << copied;
    // Adding the application again changes nothing.
    const auto again = AutostartFolder::add(app, false);
    EXPECT_TRUE(again.done);
    EXPECT_EQ(again.message, "Already a startup item: " + again.entry.string());
    // Although hidden=false was asked, the existing hidden copy is left unchanged.
    EXPECT_EQ(textOf(again.entry), copied);
}

// Three refusals with their messages: a path that does not exist; a file standing where the
// autostart folder would go, so the folder cannot be made; and a .desktop file whose text has no
// entry group.
TEST(AutostartFolder, AddRefusesWhatItCannotDoAndLeavesNothingHalfWritten) {
    TempTree tree;
    const auto notAnEntry = tree.write("home/odd.desktop", "just text");
    EXPECT_EQ(AutostartFolder::add(tree.home() / "nothing-here", false).message,
              (tree.home() / "nothing-here").string() + " does not exist");
    // The autostart folder cannot be made: a file stands in its place.
    const auto inTheWay = tree.write("home/.config/autostart", "a file");
    const auto outcome = AutostartFolder::add(notAnEntry.parent_path(), false);
    EXPECT_FALSE(outcome.done);
    EXPECT_TRUE(outcome.message.starts_with("Could not create")) << outcome.message;
    fs::remove(inTheWay);
    EXPECT_EQ(AutostartFolder::add(notAnEntry, false).message,
              notAnEntry.string() + " is not a desktop entry");
    // No file is left in the autostart folder by the refused adds.
    EXPECT_TRUE(fs::is_empty(tree.home() / ".config/autostart"));
}

TEST(AutostartFolder, AFailedWriteKeepsTheOldEntryAndLeavesNoTemporaryFile) {
    TempTree tree;
    const auto folder = tree.mkdir("home/.config/autostart");
    // blocked.desktop is a non-empty folder, so replacing it with a file must fail.
    tree.mkdir("home/.config/autostart/blocked.desktop/inside");
    // One folder descriptor serves all writes, each naming its file relative to that folder.
    const UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string error;
    EXPECT_FALSE(AutostartFolder::writeAtomically(folderFd.get(), "blocked.desktop",
                                                  "[Desktop Entry]\n", error));
    EXPECT_FALSE(error.empty());
    const auto kept = tree.write("home/.config/autostart/kept.desktop", "old");
    EXPECT_TRUE(AutostartFolder::writeAtomically(folderFd.get(), "kept.desktop", "new", error))
        << error;
    EXPECT_EQ(textOf(kept), "new");
    // An entry that is a link is replaced; what it pointed to stays as it was.
    const auto elsewhere = tree.write("home/dotfiles/linked.desktop", "theirs");
    tree.symlink(elsewhere.string(), "home/.config/autostart/linked.desktop");
    EXPECT_TRUE(AutostartFolder::writeAtomically(folderFd.get(), "linked.desktop", "mine", error))
        << error;
    EXPECT_EQ(textOf(elsewhere), "theirs");
    EXPECT_EQ(textOf(folder / "linked.desktop"), "mine");
    // Only the three entry names remain, so the failed write left no temporary file behind.
    std::vector<std::string> names;
    for (const auto& each : fs::directory_iterator(folder)) {
        names.push_back(each.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"blocked.desktop", "kept.desktop", "linked.desktop"}));
}

TEST(AutostartFolder, HidingSwitchesBothKeysAndASystemEntryGetsAUserCopy) {
    TempTree tree;
    // Two Hidden=false lines in the main group and a Hidden=true in an action group.
    const auto mine = tree.write("home/.config/autostart/mine.desktop",
                                 entry("Name=Mine\nExec=sh\nHidden=false\nHidden=false\n"
                                       "[Desktop Action x]\nHidden=true\n"));
    const auto system =
        tree.write("sysroot/etc/xdg/autostart/applet.desktop", entry("Name=Applet\nExec=sh\n"));
    const std::string systemText = textOf(system);

    ASSERT_TRUE(AutostartFolder::setHidden(mine, true).done);
    // Both hide keys go right after the header, both old Hidden lines leave the main group, the
    // other keys keep their order, and the action group's Hidden stays.
    EXPECT_EQ(textOf(mine), "[Desktop Entry]\nHidden=true\nX-GNOME-Autostart-enabled=false\n"
                            "Type=Application\nName=Mine\nExec=sh\n[Desktop Action x]\n"
                            "Hidden=true\n");
    ASSERT_TRUE(AutostartFolder::setHidden(system, true).done);
    // The system file itself is left unchanged; hiding it writes a user copy instead.
    EXPECT_EQ(textOf(system), systemText);
    const auto listing = AutostartFolder::list();
    ASSERT_EQ(listing.entries.size(), 2u);
    EXPECT_TRUE(listing.entries[0].hidden);
    EXPECT_TRUE(listing.entries[0].system);
    // The applet row now points at its user copy but is still flagged as system.
    EXPECT_EQ(listing.entries[0].entry, tree.home() / ".config/autostart/applet.desktop");
    EXPECT_TRUE(listing.entries[1].hidden);
    // Shown again through its user copy.
    ASSERT_TRUE(AutostartFolder::setHidden(system, false).done);
    EXPECT_FALSE(AutostartFolder::list().entries[0].hidden);

    const auto elsewhere = tree.write("home/x.desktop", entry("Exec=sh\n"));
    // A file outside both autostart folders is refused.
    EXPECT_FALSE(AutostartFolder::setHidden(elsewhere, true).done);
}
