/*
 * Runs the built tidewell-cli end to end through the shell. It covers size, large and duplicates
 * walks, junk scan and clean, JSON quoting of names that are not UTF-8, apps listing, related
 * folders and removal, shred, and startup items. Each test builds its files in a TempTree; paths
 * in the expected output show the tool reading its home and system root from inside that tree.
 * External programs are stubbed with FakePrograms where needed. Status 0 means done, 1 a failure
 * while acting and 2 bad input, and changing subcommands only report what they would do unless
 * given --yes.
 */
#include "JsonText.h"
#include "support/FakeProgram.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"
#include "support/UnprivilegedRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Runs tidewell-cli with the given arguments (already shell-quoted), stdout captured, and
// stderr after it when asked for.
ShellCommand runCli(const std::string& arguments, bool withErrors = false) {
    return ShellCommand::run(std::string("'") + TIDEWELL_CLI + "' " + arguments +
                             (withErrors ? " 2>&1" : " 2>/dev/null"));
}

} // namespace

TEST(Cli, SizePrintsBytesAndSizeString) {
    TempTree tree;
    // 1200000 + 34567 = 1234567 bytes, which prints as 1.23 MB, so sizes use powers of 1000 with
    // two decimals.
    tree.writeSized("item/a", 1200000);
    tree.writeSized("item/sub/b", 34567);
    const std::string item = (tree.root() / "item").string();

    const ShellCommand plain = runCli("size '" + item + "'");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "1234567\t1.23 MB\t" + item + "\n");

    const ShellCommand json = runCli("size --json '" + item + "'");
    EXPECT_EQ(json.status, 0);
    // The JSON is compact, keyed path, bytes, size in that order, and ends with one newline.
    EXPECT_EQ(json.out, "{\"path\":\"" + item + "\",\"bytes\":1234567,\"size\":\"1.23 MB\"}\n");
}

// A walk that could not read a folder says so and fails, rather than passing a partial
// result off as the whole; a tree deeper than the usual descriptor limit is read to its end.
TEST(Cli, WalksSayWhatTheyCouldNotRead) {
    TempTree tree;
    tree.writeSized("item/a", 1000);
    tree.writeSized("item/locked/b", 500);
    tree.writeSized("item/locked/c", 500);
    // Deeper than a path can name in one call, too.
    tree.mkdirDeep("deep", 2500, 77);
    // The tree root (the empty name), item and deep are opened to everyone so the unprivileged run
    // can enter them; only locked is made unreadable.
    for (const char* folder : {"", "item", "deep"}) {
        ::chmod((tree.root() / folder).c_str(), 0755);
    }
    ::chmod((tree.root() / "item/locked").c_str(), 0);
    const std::string item = (tree.root() / "item").string();
    // The walks run unprivileged because a privileged user could read a mode-0 folder anyway.
    const auto outcome = runUnprivileged([&] {
        std::string text;
        for (const std::string& arguments :
             {"size '" + item + "'", "large '" + item + "'", "duplicates '" + item + "'"}) {
            const ShellCommand run = ShellCommand::run("'" + std::string(TIDEWELL_CLI) + "' " +
                                                       arguments + " 2>&1 >/dev/null");
            // Each walk adds its status and message, so a single string comparison covers all
            // three.
            text += std::to_string(run.status) + " " + run.out;
        }
        return text;
    });
    ::chmod((tree.root() / "item/locked").c_str(), 0755);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, "1 tidewell-cli: 1 folder could not be read; the total leaves them out\n"
                        "1 tidewell-cli: 1 folder could not be read; the sizes leave them out\n"
                        "1 tidewell-cli: 1 folder could not be read; their files were not "
                        "compared\n");
    // The usual soft limit of a desktop session; the tool raises it itself.
    const ShellCommand size =
        ShellCommand::run("ulimit -Sn 1024 && '" + std::string(TIDEWELL_CLI) + "' size '" +
                          (tree.root() / "deep").string() + "' 2>&1");
    EXPECT_EQ(size.status, 0) << size.out;
    // The size of deep must begin with 77 and a tab, so the walk reached the files at its bottom.
    EXPECT_TRUE(size.out.starts_with("77\t")) << size.out;
}

// Bad input exits with 2, prints nothing on standard output and names what was wrong.
TEST(Cli, BadInputExitsWithTwo) {
    TempTree tree;
    const std::string again = "\nRun with --help for more information.\n";
    // Each pair holds the arguments and the exact stderr text. Option errors end with the --help
    // hint, while a missing subcommand points to the help for that level, as junk shows.
    const std::pair<const char*, std::string> cases[] = {
        {"size '/nonexistent/tidewell/path'",
         "tidewell-cli: no such file or folder: /nonexistent/tidewell/path\n"},
        {"size", "PATH is required" + again},
        {"size --bogus .", "The following argument was not expected: --bogus" + again},
        {"", "tidewell-cli: a subcommand is missing (tidewell-cli --help lists them)\n"},
        {"--bogus", "The following argument was not expected: --bogus" + again},
        {"frobnicate", "The following argument was not expected: frobnicate" + again},
        {"junk", "tidewell-cli: a subcommand is missing (tidewell-cli junk --help lists them)\n"},
    };
    for (const auto& [arguments, message] : cases) {
        const ShellCommand run = runCli(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        // Each case runs twice: once to check that stdout is empty, once with stderr folded in to
        // compare the message.
        EXPECT_EQ(runCli(arguments, true).out, message) << arguments;
    }
    EXPECT_EQ(runCli("--version").out, std::string("tidewell-cli ") + TIDEWELL_VERSION + "\n");
}

namespace {

// A home with one cache file, one cache folder, a costly cache (offered unticked), the
// input method's cache (never offered) and one Trash entry; the system root holds nothing,
// the temporary folder is private.
void writeJunkHome(TempTree& tree) {
    // A private TMPDIR keeps the machine's real temporary files out of the exact listing below.
    tree.setEnv("TMPDIR", tree.mkdir("tmp").string());
    tree.writeSized("home/.cache/big.bin", 1500);
    tree.writeSized("home/.cache/fonts/a", 300);
    tree.writeSized("home/.cache/ccache/0/a", 200);
    tree.writeSized("home/.cache/ibus/dictionary", 400);
    tree.writeSized("home/.local/share/Trash/files/old.txt", 500);
    // The info file is not listed by the scan, but clean removes it along with its file.
    tree.write("home/.local/share/Trash/info/old.txt.trashinfo", "[Trash Info]\n");
}

} // namespace

TEST(Cli, JunkScanJsonListsTheFixtureExactly) {
    TempTree tree;
    writeJunkHome(tree);
    const std::string home = tree.home().string();
    const ShellCommand run = runCli("junk scan --json");
    EXPECT_EQ(run.status, 0);
    // Empty categories are still listed, with 0 bytes shown as "0.00 KB".
    const std::string empty = "\"size\":\"0.00 KB\",\"bytes\":0,\"items\":[]}";
    // System Junk lists ccache 200, fonts 300 and big.bin 1500 in ascending bytes, for 2000 bytes,
    // shown as "2.00 KB". ibus's 400 bytes are absent, and the total is 2000 + 500 = 2500, shown
    // as "2.50 KB". Sizes stay in KB below 1 KB, as "0.20 KB" shows.
    EXPECT_EQ(run.out,
              "{\"categories\":["
              "{\"index\":0,\"title\":\"System Junk\",\"size\":\"2.00 KB\",\"bytes\":2000,"
              "\"items\":["
              "{\"path\":\"" +
                  home +
                  "/.cache/ccache\",\"name\":\"ccache\",\"size\":\"0.20 KB\","
                  "\"bytes\":200,\"ticked\":false},"
                  "{\"path\":\"" +
                  home +
                  "/.cache/fonts\",\"name\":\"fonts\",\"size\":\"0.30 KB\","
                  "\"bytes\":300,\"ticked\":true},"
                  "{\"path\":\"" +
                  home +
                  "/.cache/big.bin\",\"name\":\"big.bin\",\"size\":\"1.50 KB\","
                  "\"bytes\":1500,\"ticked\":true}]},"
                  "{\"index\":1,\"title\":\"Application Junk\"," +
                  empty +
                  ","
                  "{\"index\":2,\"title\":\"Email Junk\"," +
                  empty +
                  ","
                  "{\"index\":3,\"title\":\"iTunes Junk\"," +
                  empty +
                  ","
                  "{\"index\":4,\"title\":\"Trash Bin Junk\",\"size\":\"0.50 KB\",\"bytes\":500,"
                  "\"items\":["
                  "{\"path\":\"" +
                  home +
                  "/.local/share/Trash/files/old.txt\",\"name\":\"old.txt\","
                  "\"size\":\"0.50 KB\",\"bytes\":500,\"ticked\":false}]}],"
                  "\"total\":\"2.50 KB\"}\n");
}

TEST(Cli, JunkCleanRemovesOnlyWithYes) {
    TempTree tree;
    writeJunkHome(tree);
    // Category 4 is the Trash; the dry run prints each item after "would remove" and then the
    // total in bytes.
    const ShellCommand dryRun = runCli("junk clean --category 4");
    EXPECT_EQ(dryRun.status, 0);
    EXPECT_EQ(dryRun.out, "would remove 0.50 KB\t" +
                              (tree.home() / ".local/share/Trash/files/old.txt").string() +
                              "\nWould clean 500 bytes (run again with --yes to remove)\n");
    EXPECT_TRUE(std::filesystem::exists(tree.home() / ".local/share/Trash/files/old.txt"));

    const ShellCommand clean = runCli("junk clean --category 4 --yes");
    EXPECT_EQ(clean.status, 0);
    // The clean report gives plain bytes, 500 rather than 0.50 KB.
    EXPECT_EQ(clean.out, "Cleaned 500 bytes\n");
    EXPECT_FALSE(std::filesystem::exists(tree.home() / ".local/share/Trash/files/old.txt"));
    EXPECT_FALSE(
        std::filesystem::exists(tree.home() / ".local/share/Trash/info/old.txt.trashinfo"));
    // Only category 4 was cleaned, so System Junk's files remain.
    EXPECT_TRUE(std::filesystem::exists(tree.home() / ".cache/big.bin"));
    // Categories run from 0 to 4, so 5 is bad input, and junk without a subcommand is too.
    EXPECT_EQ(runCli("junk clean --category 5").status, 2);
    EXPECT_EQ(runCli("junk").status, 2);
}

TEST(Cli, JunkCleanSaysWhyAnItemStayed) {
    TempTree tree;
    writeJunkHome(tree);
    const fs::path locked = tree.home() / ".local/share/Trash/files/old.txt";
    // chattr +i is not possible on every filesystem or for every user, so the test is skipped
    // where it fails.
    if (std::system(("chattr +i '" + locked.string() + "' 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "no immutable files here";
    }
    // Administrator rights are asked for and refused, as by a dismissed prompt.
    const fs::path dismiss = tree.write("dismiss", "#!/bin/sh\nexit 126\n");
    // owner_all makes the script executable, so the tool can run it as its elevation helper.
    fs::permissions(dismiss, fs::perms::owner_all);
    tree.setEnv("TIDEWELL_ELEVATE", dismiss.string());
    const ShellCommand clean = runCli("junk clean --category 4 --yes", true);
    // The flag is cleared before asserting, so the tree can be removed whatever the outcome.
    std::system(("chattr -i '" + locked.string() + "'").c_str());
    // Status 1, yet "Cleaned 0 bytes" is still printed: the failure is reported for the item, and
    // the total counts only what went.
    EXPECT_EQ(clean.status, 1);
    EXPECT_NE(clean.out.find("could not remove " + locked.string() + ": "), std::string::npos)
        << clean.out;
    EXPECT_NE(clean.out.find("Cleaned 0 bytes\n"), std::string::npos) << clean.out;
    EXPECT_TRUE(fs::exists(locked));
}

TEST(Cli, DuplicatesPrintsTheGroupsAsJson) {
    TempTree tree;
    tree.write("root/left/report.pdf", "same bytes");
    tree.write("root/right/report.pdf", "same bytes");
    tree.write("root/right/other.pdf", "different!");
    const std::string left = (tree.root() / "root/left/report.pdf").string();
    const std::string right = (tree.root() / "root/right/report.pdf").string();
    // The group's 20 bytes are the two 10-byte copies. other.pdf is also 10 bytes, but its content
    // differs, so it is not grouped.
    auto expected = [](const std::string& first, const std::string& second) {
        return "{\"groups\":[{\"name\":\"report.pdf\",\"extension\":\"pdf\","
               "\"category\":\"Documents\",\"bytes\":20,\"copies\":["
               "{\"path\":\"" +
               first +
               "\",\"bytes\":10},"
               "{\"path\":\"" +
               second + "\",\"bytes\":10}]}]}\n";
    };
    const ShellCommand run = runCli("duplicates --json '" + (tree.root() / "root").string() + "'");
    EXPECT_EQ(run.status, 0);
    // The walk meets the two folders in directory order; either copy may be the reference.
    EXPECT_TRUE(run.out == expected(left, right) || run.out == expected(right, left)) << run.out;

    // A folder holding a single report.pdf yields an empty groups array.
    EXPECT_EQ(runCli("duplicates --json '" + (tree.root() / "root/left").string() + "'").out,
              "{\"groups\":[]}\n");
    // A single file, not a folder, given to duplicates is bad input.
    EXPECT_EQ(runCli("duplicates '" + left + "'").status, 2);
}

TEST(Cli, JsonKeepsEveryByteOfAName) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain.txt", "\"plain.txt\""},
        {"quote\" back\\ tab\t nl\n cr\r bell\x07",
         R"("quote\" back\\ tab\t nl\n cr\r bell\u0007")"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82",
         "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82\""},
        {"\xff", R"("\udcff")"},
        {"\x80x", R"("\udc80x")"},                             // a lone continuation byte
        {"\xc0\xaf", R"("\udcc0\udcaf")"},                     // overlong "/"
        {"\xed\xa0\x80", R"("\udced\udca0\udc80")"},           // an encoded surrogate
        {"\xf4\x90\x80\x80", R"("\udcf4\udc90\udc80\udc80")"}, // above U+10FFFF
        {"\xe2\x82", R"("\udce2\udc82")"},                     // cut short at the end
        {"\xe2\x82x\xc3\xa9", R"("\udce2\udc82x)"
                              "\xc3\xa9\""}, // cut short before more
    };
    for (const auto& [name, json] : cases) {
        EXPECT_EQ(JsonText::quoted(name), json) << json;
    }
    // dump applies the same quoting to strings nested in arrays and objects, with no spaces.
    EXPECT_EQ(JsonText::dump({{"a", {1, true, nullptr, "\xff"}}, {"b", 2.5}}),
              R"({"a":[1,true,null,"\udcff"],"b":2.5})");
}

TEST(Cli, DuplicatesJsonNamesAFileThatIsNotUtf8) {
    TempTree tree;
    // The name holds byte 0xff and a newline; both must survive escaped in the name and path
    // fields.
    tree.write("root/left/caf\xff\nreport.pdf", "same bytes");
    tree.write("root/right/caf\xff\nreport.pdf", "same bytes");
    const ShellCommand run = runCli("duplicates --json '" + (tree.root() / "root").string() + "'");
    EXPECT_EQ(run.status, 0);
    const std::string name = R"(caf\udcff\nreport.pdf)";
    EXPECT_NE(run.out.find("{\"name\":\"" + name + "\""), std::string::npos) << run.out;
    for (const char* side : {"left", "right"}) {
        // The path is built with the escaped name, so the whole path is escaped the same way.
        const std::string path = (tree.root() / "root" / side).string() + "/" + name;
        EXPECT_NE(run.out.find("{\"path\":\"" + path + "\",\"bytes\":10}"), std::string::npos)
            << run.out;
    }
}

TEST(Cli, JunkScanJsonNamesAFileThatIsNotUtf8) {
    TempTree tree;
    writeJunkHome(tree);
    // A 100-byte cache file whose name holds 0xff and a newline is added to the fixture.
    tree.writeSized("home/.cache/odd\xff\nname", 100);
    const ShellCommand run = runCli("junk scan --json");
    EXPECT_EQ(run.status, 0);
    const std::string item = "{\"path\":\"" + tree.home().string() +
                             R"(/.cache/odd\udcff\nname","name":"odd\udcff\nname",)";
    EXPECT_NE(run.out.find(item), std::string::npos) << run.out;
}

namespace {

// An AppImage with leftovers, a Snap whose removal fails, and a word-named application.
struct AppsFixture {
    AppsFixture() {
        // The fake snap prints a one-entry list for "snap list" and fails every other call with an
        // in-use error on stderr.
        programs.add("snap", "if [ \"$1\" = list ]; then echo 'Name Version Rev'; "
                             "echo 'notes 2.0 7'; exit 0; fi\n"
                             "echo 'error: cannot remove \"notes\": snap is in use' >&2; exit 1");
        // XDG_DATA_DIRS points at snapd's desktop folder in the sysroot, where the notes entry
        // lives.
        tree.setEnv("XDG_DATA_DIRS", (tree.sysroot() / "var/lib/snapd/desktop").string());
        tree.write("home/Applications/Tool.AppImage", std::string(1200, 'x'));
        tree.write("home/.config/Tool/settings.ini", "a=1");
        tree.write("home/Downloads/Tool-notes.txt", "mine");
        tree.write("sysroot/var/lib/snapd/desktop/applications/notes_notes.desktop",
                   "[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\n"
                   "X-SnapInstanceName=notes\n");
        tree.mkdir("home/snap/notes");
        tree.mkdir("home/.config/notes");
    }
    std::string home(const std::string& relative) const {
        return (tree.home() / relative).string();
    }

    TempTree tree;
    FakePrograms programs{tree};
};

} // namespace

TEST(Cli, AppsListsItemsWithTheirOwners) {
    AppsFixture fixture;
    const ShellCommand run = runCli("apps --json");
    EXPECT_EQ(run.status, 0);
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json["items"].size(), 2u) << run.out;
    // Comparing dumps checks key order as well as values; an AppImage has an empty version, and
    // 1200 bytes show as "1.20 KB".
    EXPECT_EQ(json["items"][0].dump(),
              nlohmann::json({{"name", "Tool"},
                              {"id", "Tool"},
                              {"path", fixture.home("Applications/Tool.AppImage")},
                              {"kind", "applications"},
                              {"owner", "appimage"},
                              {"version", ""},
                              {"bytes", 1200},
                              {"size", "1.20 KB"}})
                  .dump());
    EXPECT_EQ(json["items"][1]["owner"], "snap");
    EXPECT_EQ(json["items"][1]["id"], "notes");
    // The version comes from the second column of the fake snap list.
    EXPECT_EQ(json["items"][1]["version"], "2.0");
    EXPECT_EQ(runCli("apps --kind widgets --json").out, "{\"items\":[]}\n");
    EXPECT_EQ(runCli("apps --kind bogus").status, 2);
}

TEST(Cli, AppsRelatedAndRemove) {
    AppsFixture fixture;
    const auto related = nlohmann::json::parse(runCli("apps related Tool --json").out);
    // Only Tool's config folder, with the 3 bytes of "a=1", is offered; Downloads/Tool-notes.txt
    // matches the name but is not.
    EXPECT_EQ(related["related"].dump(),
              nlohmann::json::array({{{"path", fixture.home(".config/Tool")},
                                      {"bytes", 3},
                                      {"ticked", true},
                                      {"user_data", false}}})
                  .dump());
    EXPECT_EQ(runCli("apps related nothing-like-it").status, 2);

    const ShellCommand dryRun = runCli("apps remove Tool");
    EXPECT_EQ(dryRun.status, 0);
    EXPECT_NE(dryRun.out.find("would remove 0.00 KB"), std::string::npos) << dryRun.out;
    EXPECT_TRUE(fs::exists(fixture.home("Applications/Tool.AppImage")));

    // Removal by full path with --yes deletes the AppImage and its ticked related folder, but not
    // the download.
    const ShellCommand removed =
        runCli("apps remove " + ShellCommand::quoted(fixture.home("Applications/Tool.AppImage")) +
               " --yes");
    EXPECT_EQ(removed.status, 0);
    EXPECT_FALSE(fs::exists(fixture.home("Applications/Tool.AppImage")));
    EXPECT_FALSE(fs::exists(fixture.home(".config/Tool")));
    EXPECT_TRUE(fs::exists(fixture.home("Downloads/Tool-notes.txt")));

    // The snap command's stderr is relayed after "snap failed: " with status 1, and the related
    // folder stays because the removal failed.
    const ShellCommand refused = runCli("apps remove notes --yes", true);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("snap failed: error: cannot remove \"notes\": snap is in use"),
              std::string::npos)
        << refused.out;
    EXPECT_TRUE(fs::exists(fixture.home(".config/notes")));
}

TEST(Cli, AppsRelatedOffersOnlyEachApplicationsOwnFolders) {
    TempTree tree;
    // Shared and system folders whose names resemble the apps' names or IDs sit beside each app's
    // own folders, and related must not offer the shared ones.
    for (const char* file :
         {"home/.local/share/applications/other.desktop", "home/.local/share/fonts/a.ttf",
          "home/.local/share/keyrings/login.keyring", "home/.local/share/Trash/files/old.txt",
          "home/.config/autostart/other.desktop", "home/.cache/thumbnails/normal/1.png",
          "home/Music/song.ogg", "sysroot/usr/local/share/applications/other.desktop",
          "sysroot/usr/local/share/fonts/b.ttf", "home/.config/Music/library.db",
          "home/.cache/org.example.Music/covers", "home/.config/org.gnome.Fonts/state",
          "home/.config/inkscape/preferences.xml", "home/.local/share/inkscape/palettes"}) {
        tree.write(file, "x");
    }
    struct App {
        const char* id;
        const char* name;
        std::vector<std::string> own;
    };
    // own lists, relative to home and in order, exactly what related must offer; an empty list
    // means nothing at all.
    const std::vector<App> apps = {
        {"applications", "Applications", {}},
        {"org.gnome.Fonts", "Fonts", {".config/org.gnome.Fonts"}},
        {"keyrings", "Keyrings", {}},
        {"org.example.Music", "Music", {".config/Music", ".cache/org.example.Music"}},
        {"inkscape", "Inkscape", {".config/inkscape", ".local/share/inkscape"}},
    };
    for (const App& app : apps) {
        tree.write("home/.local/share/applications/" + std::string(app.id) + ".desktop",
                   "[Desktop Entry]\nType=Application\nName=" + std::string(app.name) +
                       "\nExec=" + app.id + "\n");
    }
    for (const App& app : apps) {
        const ShellCommand run = runCli("apps related " + std::string(app.id) + " --json");
        ASSERT_EQ(run.status, 0) << app.id << run.out;
        const auto json = nlohmann::json::parse(run.out);
        std::vector<std::string> offered;
        for (const auto& entry : json["related"]) {
            offered.push_back(fs::path(entry["path"].get<std::string>())
                                  .lexically_relative(tree.home())
                                  .string());
        }
        // The comparison is order-sensitive.
        EXPECT_EQ(offered, app.own) << app.id;
    }
}

TEST(Cli, ShredListsInEraseOrderAndChangesNothingWithoutYes) {
    TempTree tree;
    tree.write("pick/F/a", "12345");
    tree.write("pick/F/sub/b", "xy");
    tree.write("pick/F/sub/empty");
    // The link points outside the picked folder; shred lists the link itself and must not enter
    // it.
    tree.symlink((tree.root() / "outside").string(), "pick/F/link");
    tree.write("outside/kept", "not reached through the link");
    const std::string root = (tree.root() / "pick").string();
    const ShellCommand run = runCli("shred --json " + ShellCommand::quoted(root + "/F"));
    EXPECT_EQ(run.status, 0);
    // The link's listed size is the length of the path it stores.
    const std::string linkBytes = std::to_string((tree.root() / "outside").string().size());
    // Items come depth-first in name order, with each folder after its contents and F itself last.
    EXPECT_EQ(run.out, "{\"items\":["
                       "{\"path\":\"" +
                           root +
                           "/F/a\",\"bytes\":5,\"dir\":false},"
                           "{\"path\":\"" +
                           root + "/F/link\",\"bytes\":" + linkBytes +
                           ",\"dir\":false},"
                           "{\"path\":\"" +
                           root +
                           "/F/sub/b\",\"bytes\":2,\"dir\":false},"
                           "{\"path\":\"" +
                           root +
                           "/F/sub/empty\",\"bytes\":0,\"dir\":false},"
                           "{\"path\":\"" +
                           root +
                           "/F/sub\",\"bytes\":0,\"dir\":true},"
                           "{\"path\":\"" +
                           root + "/F\",\"bytes\":0,\"dir\":true}]}\n");
    EXPECT_TRUE(fs::exists(tree.root() / "pick/F/sub/b"));
}

TEST(Cli, ShredWithYesErasesAndReportsEachItem) {
    TempTree tree;
    const fs::path file = tree.write("pick/one", "secret");
    tree.write("pick/F/a", "secret");
    tree.write("outside/kept", "stays");
    tree.symlink((tree.root() / "outside").string(), "pick/F/link");
    const std::string root = (tree.root() / "pick").string();
    const std::string missing = (tree.root() / "missing").string();
    // A missing path and / fail and make the status 1, yet the file and folder given after them
    // are still erased.
    const ShellCommand run =
        runCli("shred --passes 3 --yes --json " + ShellCommand::quoted(missing) + " / " +
                   ShellCommand::quoted(file.string()) + " " + ShellCommand::quoted(root + "/F"),
               true);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(missing + ": no such file or folder\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("/: the root folder is never erased\n"), std::string::npos);
    // The JSON report lists every argument in order with Success or Fail, and a folder's contents
    // come item by item before the folder.
    EXPECT_NE(run.out.find("{\"items\":["
                           "{\"path\":\"" +
                           missing +
                           "\",\"result\":\"Fail\"},"
                           "{\"path\":\"/\",\"result\":\"Fail\"},"
                           "{\"path\":\"" +
                           root +
                           "/one\",\"result\":\"Success\"},"
                           "{\"path\":\"" +
                           root +
                           "/F/a\",\"result\":\"Success\"},"
                           "{\"path\":\"" +
                           root +
                           "/F/link\",\"result\":\"Success\"},"
                           "{\"path\":\"" +
                           root + "/F\",\"result\":\"Success\"}]}\n"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(root + "/F"));
    EXPECT_TRUE(fs::exists(tree.root() / "outside/kept")) << "the link was not followed";

    const fs::path plain = tree.write("again/file", "secret");
    const ShellCommand text = runCli("shred --yes " + ShellCommand::quoted(plain.string()));
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "Success\t" + plain.string() + "\n");
    EXPECT_FALSE(fs::exists(plain));
    EXPECT_EQ(runCli("shred --passes 2 --yes " + ShellCommand::quoted(plain.string())).status, 2);
}

TEST(Cli, StartupAddsHidesShowsAndRemovesOnlyInTheUsersFolder) {
    TempTree tree;
    const auto document = tree.write("home/Documents/Read me first.txt", "x");
    const auto system = tree.write("sysroot/etc/xdg/autostart/applet.desktop",
                                   "[Desktop Entry]\nType=Application\nName=Applet\nExec=true\n");
    tree.write("home/.config/autostart/gone.desktop",
               "[Desktop Entry]\nType=Application\nName=Gone\nExec=/no/such/program\n");
    const std::string quoted = "'" + document.string() + "'";
    // The entry's name is the document's file name with spaces turned to hyphens plus .desktop:
    // "Read me first.txt" gives "Read-me-first.txt.desktop".
    const std::string entry =
        (tree.home() / ".config/autostart/Read-me-first.txt.desktop").string();

    EXPECT_EQ(runCli("startup add " + quoted + " --hidden").out, "Added " + entry + "\n");
    // Adding the same file again reports the existing entry instead of writing a second one.
    EXPECT_EQ(runCli("startup add " + quoted).out, "Already a startup item: " + entry + "\n");
    const auto listed = nlohmann::json::parse(runCli("startup --json").out);
    // Exec=true is expected to show as /usr/bin/true. Gone's program does not exist, so missing is
    // true.
    EXPECT_EQ(listed,
              nlohmann::json::parse(R"({"items": [
        {"name": "Read me first.txt", "path": ")" +
                                    document.string() + R"(", "entry": ")" + entry +
                                    R"(", "kind": "txt", "hidden": true,
         "system": false, "missing": false},
        {"name": "Applet", "path": "/usr/bin/true", "entry": ")" +
                                    system.string() + R"(",
         "kind": "", "hidden": false, "system": true, "missing": false},
        {"name": "Gone", "path": "/no/such/program", "entry": ")" +
                                    (tree.home() / ".config/autostart/gone.desktop").string() +
                                    R"(", "kind": "", "hidden": false,
         "system": false, "missing": true}]})"))
        << listed.dump(1);

    EXPECT_EQ(runCli("startup show Read-me-first.txt").out, "Shown " + entry + "\n");
    // The system-wide entry cannot be removed. hide instead writes a copy into the user's
    // autostart folder and leaves the system file in place.
    const ShellCommand refused = runCli("startup remove applet", true);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "tidewell-cli: Applet is started for every user of this computer, so "
                           "it cannot be removed; hide it instead.\n");
    EXPECT_EQ(runCli("startup hide applet").out,
              "Hidden " + (tree.home() / ".config/autostart/applet.desktop").string() + "\n");
    // remove accepts the entry's full path as well as its name.
    EXPECT_EQ(runCli("startup remove '" + entry + "'").out, "Removed " + entry + "\n");
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_TRUE(fs::exists(system));
    EXPECT_EQ(runCli("startup remove nothing").status, 2);
}

TEST(Cli, StartupChangesNothingThroughALinkedAutostartFolder) {
    TempTree tree;
    const std::string text = "[Desktop Entry]\nType=Application\nName=Mine\nExec=sh\n";
    const auto mine = tree.write("home/dotfiles/autostart/mine.desktop", text);
    const auto document = tree.write("home/Documents/todo.txt", "milk");
    const fs::path dotfiles = mine.parent_path();
    tree.symlink(dotfiles.string(), "home/.config/autostart");
    const std::string refusal = "tidewell-cli: the autostart folder is a link to " +
                                dotfiles.string() + "; Tidewell changes only a real folder\n";

    // Every change refuses with status 1 and the same message, whichever subcommand makes it.
    for (const std::string& change :
         {std::string("hide mine"), std::string("show mine"), std::string("remove mine"),
          "add " + ShellCommand::quoted(document.string())}) {
        const ShellCommand run = runCli("startup " + change, true);
        EXPECT_EQ(run.status, 1) << change;
        EXPECT_EQ(run.out, refusal) << change;
    }
    // Listing reads through the link.
    const ShellCommand listed = runCli("startup");
    EXPECT_EQ(listed.status, 0);
    EXPECT_NE(listed.out.find("Mine\tstarts\tuser"), std::string::npos) << listed.out;
    // The linked file's text is unchanged, and the target folder still holds only mine.desktop, so
    // add wrote nothing through the link either.
    std::ifstream stream(mine, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), text);
    EXPECT_EQ(std::distance(fs::directory_iterator(dotfiles), fs::directory_iterator()), 1);
}
