/*
 * Runs ShredEngine against the real srm, reached through a shell script in a temporary tools
 * folder. The script logs each exact command line, so tests can check both the children the engine
 * starts and what really happened to the files. Items come from ShredExpansion::choose, the same
 * listing the application uses, and Recorder keeps every delegate callback. The cases cover pass
 * counts, folders and bundles, files the tool refuses, cancellation by a stop token and by SIGINT
 * to the command-line tool, items changed after listing, unreadable folders, mounts and very deep
 * trees. Cases that need another user or private mounts run through runUnprivileged or Jail, and
 * skip when Jail is unavailable.
 */
#include "shredder/ShredEngine.h"

#include "platform/removal/LinuxFileRemover.h"
#include "shredder/ShredExpansion.h"
#include "support/Jail.h"
#include "support/LogCapture.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"
#include "support/UnprivilegedRun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A tools folder whose srm logs its exact arguments, one call a line ("argv0|arg|arg|"), and
// then runs the real tool. A command line holding "slow" leaves a marker and sleeps instead,
// so a test can cancel while that child runs.
struct SrmStandIn {
    explicit SrmStandIn(TempTree& tree) : tree(tree) {
        const fs::path tools = tree.mkdir("tools");
        ::chmod(tree.root().c_str(), 0755);
        ::chmod(tools.c_str(), 0755);
        // Points TIDEWELL_TOOLS at the folder, so the engine takes srm from there; the expected
        // calls below begin with this script's path.
        tree.setEnv("TIDEWELL_TOOLS", tools.string());
        // `printf '%s|'` writes each argument followed by a bar, and `echo` ends the line. So one
        // call logs as "srm|-fsvrz|--expect|p,i|--|path|". For a "slow" call, the marker is
        // created before `exec sleep 30`, so a test can poll for it. Because of `exec`, the
        // sleeping process is the child itself.
        srm = tree.write("tools/srm", "#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" >> " +
                                          quoted("calls.log") + "\necho >> " + quoted("calls.log") +
                                          "\ncase \"$*\" in *slow*) : > " + quoted("marker") +
                                          "; exec sleep 30;; esac\nexec " +
                                          ShellCommand::quoted(TIDEWELL_SRM) + " \"$@\"\n");
        ::chmod(srm.c_str(), 0755);
        // The unprivileged case lets the tool write its log as well.
        std::ofstream(tree.root() / "calls.log").flush();
        ::chmod((tree.root() / "calls.log").c_str(), 0666);
    }

    // Builds a shell-quoted absolute path under the tree, so the script stays correct with spaces
    // in the temporary path.
    std::string quoted(const std::string& name) const {
        return ShellCommand::quoted((tree.root() / name).string());
    }

    // One string per logged call, in call order; empty when srm never ran.
    std::vector<std::string> calls() const {
        std::ifstream in(tree.root() / "calls.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // The call for a listed item: the option string, then the identities the listing
    // recorded, then the path after "--".
    std::string call(const std::string& option, const ShredItem& item) const {
        // Mirrors the logged line: the parent's and the item's recorded identities joined by a
        // comma after "--expect", then the path after "--".
        return srm.string() + "|" + option + "|--expect|" + item.parent->text() + "," +
               item.identity->text() + "|--|" + item.url + "|";
    }

    TempTree& tree;
    fs::path srm;
};

// Keeps every delegate callback, so a test can check the exact progress sequence and the final
// results.
struct Recorder : ShredEngineDelegate {
    void removeProgress(float progress, const std::string& path) override {
        progresses.push_back(progress);
        paths.push_back(path);
    }
    void haveFailEraser() override { ++fails; }
    // Tests expect exactly one end per run; `ended` keeps the results it carried.
    void removeObjEnd(const std::vector<ShredItem>& results) override {
        ++ends;
        ended = results;
    }

    std::vector<float> progresses;
    std::vector<std::string> paths;
    int fails = 0;
    int ends = 0;
    std::vector<ShredItem> ended;
};

// The item for one path as the listing records it; a folder's own item comes last.
ShredItem listed(const fs::path& path) {
    // For a plain file the listing holds one item, so `back()` is that file's item.
    return ShredExpansion::choose(path.string()).items.back();
}

std::vector<ShredItem> listedAll(const fs::path& path) {
    return ShredExpansion::choose(path.string()).items;
}

// Reduces items to "url=failStr" strings, so whole result lists compare in one expectation.
std::vector<std::string> resultsOf(const std::vector<ShredItem>& items) {
    std::vector<std::string> results;
    results.reserve(items.size());
    for (const ShredItem& item : items) {
        results.push_back(item.url + "=" + item.failStr);
    }
    return results;
}

} // namespace

// Progress is reported before each child, at 100*i/n truncated: 3 files give 0, 33, 66 and 4 give
// 0, 25, 50, 75. A single file reports 30. The pass counts map to the same option strings as in
// the EraserScheme test.
TEST(ShredEngine, OneChildPerFileWithTheExactCommandLineAndProgress) {
    struct Case {
        int files;
        std::optional<std::int64_t> passes; // nothing: the user's setting (absent)
        std::string option;
        std::vector<float> progress;
    };
    // The `nullopt` case never calls `setEraserTimes`, so the engine falls back to the user
    // setting, which is absent here.
    for (const Case& c :
         {Case{1, std::nullopt, "-fsvrz", {30.0F}}, Case{3, 3, "-fEvrz", {0.0F, 33.0F, 66.0F}},
          Case{4, 7, "-fmvrz", {0.0F, 25.0F, 50.0F, 75.0F}}, Case{1, 35, "-fvrz", {30.0F}}}) {
        TempTree tree;
        const SrmStandIn srm(tree);
        std::vector<ShredItem> items;
        std::vector<std::string> expectedCalls, expectedPaths, expectedResults;
        for (int i = 0; i < c.files; ++i) {
            // The space in each name checks that a path reaches srm as one argument.
            const fs::path file = tree.write("work/file " + std::to_string(i), "secret");
            items.push_back(listed(file));
            expectedCalls.push_back(srm.call(c.option, items.back()));
            expectedPaths.push_back(file.string());
            expectedResults.push_back(file.string() + "=Success");
        }
        ShredEngine engine(LinuxFileRemover::shared());
        Recorder recorder;
        engine.setDelegate(&recorder);
        if (c.passes) {
            engine.setEraserTimes(*c.passes);
        }
        // The run finishes within this call, so every check below sees its complete effect.
        engine.benginToTraskWithArr(items);

        EXPECT_EQ(srm.calls(), expectedCalls) << c.files;
        EXPECT_EQ(recorder.progresses, c.progress) << c.files;
        EXPECT_EQ(recorder.paths, expectedPaths) << c.files;
        EXPECT_EQ(recorder.ends, 1);
        EXPECT_EQ(recorder.fails, 0);
        EXPECT_EQ(resultsOf(recorder.ended), expectedResults);
        EXPECT_TRUE(fs::is_empty(tree.root() / "work")) << "the real tool erased them";
    }
}

// A bundle is a folder like any other: its files are overwritten one by one.
TEST(ShredEngine, EmptyFilesAndFoldersNeedNoChildButABundleIsErasedFileByFile) {
    TempTree tree;
    const SrmStandIn srm(tree);
    LogCapture log;
    // Listing order puts a folder's contents before the folder: empty, full, sub, then F itself.
    const fs::path empty = tree.write("work/F/empty");
    const fs::path full = tree.write("work/F/full", "secret");
    const fs::path sub = tree.mkdir("work/F/sub");
    const fs::path folder = tree.root() / "work/F";
    const fs::path tool = tree.write("work/Tool.app/bin/tool", "overwritten too");
    const fs::path bundle = tree.root() / "work/Tool.app";
    // The folder's items and the bundle's items run in one call; the results keep this combined
    // order.
    std::vector<ShredItem> items = listedAll(folder);
    const std::vector<ShredItem> bundleItems = listedAll(bundle);
    items.insert(items.end(), bundleItems.begin(), bundleItems.end());
    ShredEngine engine(LinuxFileRemover::shared());
    Recorder recorder;
    engine.setDelegate(&recorder);
    engine.benginToTraskWithArr(items);

    // Only the two non-empty files get a child; items[1] is "full", and the bundle's first item is
    // its file.
    EXPECT_EQ(srm.calls(), (std::vector<std::string>{srm.call("-fsvrz", items[1]),
                                                     srm.call("-fsvrz", bundleItems.front())}));
    // The empty file is removed without srm, and the log records it that way.
    EXPECT_TRUE(log.contains("rm file sec " + empty.string()));
    EXPECT_EQ(resultsOf(recorder.ended),
              (std::vector<std::string>{empty.string() + "=Success", full.string() + "=Success",
                                        sub.string() + "=Success", folder.string() + "=Success",
                                        tool.string() + "=Success",
                                        tool.parent_path().string() + "=Success",
                                        bundle.string() + "=Success"}));
    EXPECT_EQ(recorder.fails, 0);
    EXPECT_TRUE(fs::is_empty(tree.root() / "work"));
}

TEST(ShredEngine, AFileThatStaysMakesItsFolderFailToo) {
    TempTree tree;
    const SrmStandIn srm(tree);
    // World-writable folders let the other user running the engine remove "a" and try the folder.
    const fs::path folder = tree.mkdir("work/F");
    ::chmod((tree.root() / "work").c_str(), 0777);
    ::chmod(folder.c_str(), 0777);
    const fs::path a = tree.write("work/F/a", "mine");
    ::chmod(a.c_str(), 0666);
    // Not writable and, belonging to root, its mode cannot be changed by the user.
    const fs::path b = tree.write("work/F/b", "root's");
    ::chmod(b.c_str(), 0444);
    // Runs the engine as another user and brings back only a text summary; an empty result means
    // that run could not take place.
    const auto outcome = runUnprivileged([&] {
        ShredEngine engine(LinuxFileRemover::shared());
        Recorder recorder;
        engine.setDelegate(&recorder);
        engine.benginToTraskWithArr(listedAll(folder));
        std::ostringstream text;
        text << recorder.fails;
        for (const std::string& result : resultsOf(recorder.ended)) {
            text << ' ' << result;
        }
        return text.str();
    });
    ASSERT_TRUE(outcome);
    // The leading 2 counts b and its folder: the file that stays makes the folder that holds it
    // fail too.
    EXPECT_EQ(*outcome,
              "2 " + a.string() + "=Success " + b.string() + "=Fail " + folder.string() + "=Fail");
    // srm is still started for b, so the refusal is the tool's, and the engine reports it.
    EXPECT_EQ(srm.calls().size(), 2U) << "the child still runs for the refused file";
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b));
}

// The tool refuses a second name of a file (it would erase what that name shows): the engine
// must report the failure the tool reports, not what it checked before starting it.
TEST(ShredEngine, AFailureTheToolReportsIsAFailure) {
    TempTree tree;
    const SrmStandIn srm(tree);
    const fs::path kept = tree.write("work/original", "content behind two names");
    const fs::path second = tree.root() / "work/second";
    // A second hard link makes the listed file one of two names for the same content.
    fs::create_hard_link(kept, second);
    ShredEngine engine(LinuxFileRemover::shared());
    Recorder recorder;
    engine.setDelegate(&recorder);
    engine.benginToTraskWithArr({listed(second)});
    EXPECT_EQ(resultsOf(recorder.ended), std::vector<std::string>{second.string() + "=Fail"});
    // The reason comes from the tool's refusal, and the shared content stays unchanged.
    EXPECT_EQ(recorder.ended.at(0).reason, "has other hard links; left alone");
    EXPECT_EQ(recorder.fails, 1);
    EXPECT_EQ(srm.calls().size(), 1U);
    std::ifstream in(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "content behind two names");
}

TEST(ShredEngine, CancelTerminatesTheRunningChildAndEndsTheRun) {
    TempTree tree;
    const SrmStandIn srm(tree);
    std::vector<ShredItem> items;
    // Item "2 slow" triggers the script's sleep, so the run is held at the second of five items.
    for (const char* name : {"1", "2 slow", "3", "4", "5"}) {
        items.push_back(listed(tree.write(std::string("work/") + name, "secret")));
    }
    ShredEngine engine(LinuxFileRemover::shared());
    Recorder recorder;
    engine.setDelegate(&recorder);
    std::stop_source stop;
    const auto started = std::chrono::steady_clock::now();
    // The run has its own thread, so this thread can watch for the marker and request the stop.
    std::thread run([&] { engine.benginToTraskWithArr(items, stop.get_token()); });
    // Waits until the slow child has started, for at most 10 s.
    while (!fs::exists(tree.root() / "marker") &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop.request_stop();
    run.join();

    // Staying under 10 s shows the 30 s sleep was cut short, not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10))
        << "the sleeping child was terminated";
    EXPECT_EQ(recorder.ends, 1);
    // Progress covers only the two items started: 0 and 100*1/5 = 20.
    EXPECT_EQ(recorder.progresses, (std::vector<float>{0.0F, 20.0F}));
    // Items never reached are absent from these results; the interrupted one fails.
    EXPECT_EQ(resultsOf(recorder.ended),
              (std::vector<std::string>{items[0].url + "=Success", items[1].url + "=Fail"}))
        << "the terminated child did not erase its file";
    EXPECT_EQ(srm.calls().size(), 2U);
    EXPECT_FALSE(fs::exists(items[0].url));
    for (std::size_t i = 1; i < items.size(); ++i) {
        EXPECT_TRUE(fs::exists(items[i].url)) << items[i].url;
    }
}

// An immutable file of the user's own loses the flag once srm knows it is the listed file.
TEST(ShredEngine, AnImmutableFileOfItsOwnIsErased) {
    TempTree tree;
    const SrmStandIn srm(tree);
    const fs::path file = tree.write("work/locked", "secret");
    // Tries to set the immutable flag; this often needs extra privilege or filesystem support, so
    // the test skips when it cannot.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    // The comma expression ORs in the flag only after the get succeeded; errno at the skip comes
    // from whichever call failed.
    const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                     ((flags |= FS_IMMUTABLE_FL), ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0) {
        ::close(fd);
    }
    if (!set) {
        GTEST_SKIP() << "the immutable flag cannot be set here: " << std::strerror(errno);
    }
    ShredEngine engine(LinuxFileRemover::shared());
    Recorder recorder;
    engine.setDelegate(&recorder);
    engine.benginToTraskWithArr({listed(file)});
    EXPECT_EQ(resultsOf(recorder.ended), std::vector<std::string>{file.string() + "=Success"});
    EXPECT_FALSE(fs::exists(file));
}

// A file on a read-only mount fails alone: it stays as it was, the next item is erased.
TEST(ShredEngine, AFileOnAReadOnlyMountFailsAlone) {
    // Jail returns a reason when private mounts cannot be made here.
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    TempTree tree;
    const SrmStandIn srm(tree);
    const fs::path locked = tree.write("work/ro/kept", "stays");
    const fs::path other = tree.write("work/other", "secret");
    const fs::path folder = tree.root() / "work/ro";
    const auto outcome = Jail::runWithPrivateMounts([&] {
        // A bind mount cannot be made read-only when it is created, so the folder is bound onto
        // itself and then remounted read-only.
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
                0) {
            return std::string("no read-only mount");
        }
        ShredEngine engine(LinuxFileRemover::shared());
        Recorder recorder;
        engine.setDelegate(&recorder);
        engine.benginToTraskWithArr({listed(locked), listed(other)});
        std::string text = std::to_string(recorder.fails);
        for (const std::string& result : resultsOf(recorder.ended)) {
            text += " " + result;
        }
        // The command-line tool says why.
        const ShellCommand cli =
            ShellCommand::run(ShellCommand::quoted(TIDEWELL_CLI) + " shred --yes " +
                              ShellCommand::quoted(locked.string()) + " 2>&1");
        // Joins the engine's summary with the command-line tool's exit status and combined output,
        // so one comparison checks both.
        return text + "\n" + std::to_string(cli.status) + "\n" + cli.out;
    });
    ASSERT_TRUE(outcome);
    // The engine fails only the file on the read-only mount and erases the other. The command-line
    // tool exits 1 and prints the system's reason, then a tab-separated failure line.
    EXPECT_EQ(*outcome, "1 " + locked.string() + "=Fail " + other.string() + "=Success\n1\n" +
                            "tidewell-cli: " + locked.string() + ": Read-only file system\n" +
                            "Fail\t" + locked.string() + "\n");
    std::ifstream in(locked);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "stays");
    EXPECT_FALSE(fs::exists(other));
}

// Ctrl-C during `tidewell-cli shred --yes`: the running child is terminated, the run ends
// cleanly, and every item is listed once, those not reached as not erased.
TEST(ShredEngine, CtrlCStopsTheCommandLineRunCleanly) {
    TempTree tree;
    const SrmStandIn srm(tree);
    std::vector<std::string> paths;
    for (const char* name : {"1", "2 slow", "3"}) {
        paths.push_back(tree.write(std::string("work/") + name, "secret").string());
    }
    const fs::path out = tree.root() / "out.json";
    // The forked child sends its stdout to out.json and execs the command-line tool; `_exit(127)`
    // runs only when exec fails.
    const pid_t cli = ::fork();
    if (cli == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDOUT_FILENO);
        ::execl(TIDEWELL_CLI, "tidewell-cli", "shred", "--yes", "--json", paths[0].c_str(),
                paths[1].c_str(), paths[2].c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto started = std::chrono::steady_clock::now();
    // SIGINT goes out once the slow child has started, or after 10 s at most.
    while (!fs::exists(tree.root() / "marker") &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(cli, SIGINT);
    int status = 0;
    ::waitpid(cli, &status, 0);

    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10))
        << "the sleeping child was terminated";
    ASSERT_TRUE(WIFEXITED(status));
    // 130 is the usual exit status for a run ended by SIGINT (128 + 2).
    EXPECT_EQ(WEXITSTATUS(status), 130);
    std::ifstream in(out);
    // Every item is listed: the first erased, the interrupted one stopped, the third never
    // reached, each with its own reason.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "{\"items\":[{\"path\":\"" + paths[0] + "\",\"result\":\"Success\"},{\"path\":\"" +
                  paths[1] +
                  "\",\"result\":\"Fail\",\"reason\":\"stopped before it was erased\"},"
                  "{\"path\":\"" +
                  paths[2] +
                  "\",\"result\":\"Fail\",\"reason\":\"not reached before the stop\"}]}\n");
    EXPECT_EQ(srm.calls().size(), 2U);
    EXPECT_FALSE(fs::exists(paths[0]));
    // The third file was never handed to srm, so it is still there.
    EXPECT_TRUE(fs::exists(paths[2]));
}

// What changes between the listing and the erase is left alone, and the run says so: a
// folder swapped for a link (its files would be reached in the link's target), a file
// swapped for a pipe (opening it could block for good) or for another file.
TEST(ShredEngine, WhatChangedSinceTheListingIsLeftAloneWithTheReason) {
    struct Case {
        const char* name;
        // Applied after the listing and before the erase, to simulate a change in between.
        std::function<void(const fs::path& chosen, const fs::path& elsewhere)> change;
        // These paths are taken relative to the tree root, where C lives.
        std::vector<std::string> results; // relative to the chosen folder's parent
        std::vector<std::string> kept;    // relative to the fixture: must hold "precious"
        // The expected reason for sub itself: a sub swapped for a link is itself "changed", while
        // sub in the other cases fails because its file stayed.
        const char* subFolderReason;
    };
    const std::vector<Case> cases = {
        {"folder swapped for a link",
         [](const fs::path& chosen, const fs::path& elsewhere) {
             fs::rename(chosen / "sub", chosen / "sub.moved");
             fs::create_directory_symlink(elsewhere, chosen / "sub");
         },
         {"C/a.txt=Success", "C/sub/victim.txt=Fail", "C/sub=Fail", "C=Fail"},
         {"elsewhere/victim.txt", "C/sub.moved/victim.txt"},
         "changed since it was listed; left alone"},
        {"file swapped for a pipe",
         [](const fs::path& chosen, const fs::path&) {
             fs::remove(chosen / "sub/victim.txt");
             ::mkfifo((chosen / "sub/victim.txt").c_str(), 0600);
         },
         {"C/a.txt=Success", "C/sub/victim.txt=Fail", "C/sub=Fail", "C=Fail"},
         {"elsewhere/victim.txt"},
         "kept, as something inside it stayed"},
        {"file swapped for another file",
         [](const fs::path& chosen, const fs::path&) {
             fs::rename(chosen / "sub/victim.txt", chosen / "victim.old");
             std::ofstream(chosen / "sub/victim.txt") << "precious";
         },
         {"C/a.txt=Success", "C/sub/victim.txt=Fail", "C/sub=Fail", "C=Fail"},
         {"elsewhere/victim.txt", "C/sub/victim.txt", "C/victim.old"},
         "kept, as something inside it stayed"},
    };
    for (const Case& c : cases) {
        TempTree tree;
        const SrmStandIn srm(tree);
        const fs::path chosen = tree.mkdir("C");
        tree.write("C/a.txt", "goes");
        tree.write("C/sub/victim.txt", "precious");
        const fs::path elsewhere = tree.mkdir("elsewhere");
        tree.write("elsewhere/victim.txt", "precious");
        const std::vector<ShredItem> items = listedAll(chosen);
        // Item identities were recorded before this change, which the engine must notice.
        c.change(chosen, elsewhere);
        ShredEngine engine(LinuxFileRemover::shared());
        Recorder recorder;
        engine.setDelegate(&recorder);
        const auto started = std::chrono::steady_clock::now();
        engine.benginToTraskWithArr(items);

        // The time bound catches a run left blocked on the pipe.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << c.name;
        std::vector<std::string> results;
        for (const ShredItem& item : recorder.ended) {
            results.push_back(fs::path(item.url).lexically_relative(tree.root()).string() + "=" +
                              item.failStr);
            if (item.failStr == "Fail") {
                EXPECT_FALSE(item.reason.empty()) << c.name << ": " << item.url;
            }
        }
        EXPECT_EQ(results, c.results) << c.name;
        // ended[1] is sub/victim.txt in every case; ended[2] is sub.
        EXPECT_EQ(recorder.ended.at(1).reason, "changed since it was listed; left alone") << c.name;
        EXPECT_EQ(recorder.ended.at(2).reason, c.subFolderReason) << c.name;
        for (const std::string& kept : c.kept) {
            std::ifstream in(tree.root() / kept);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious")
                << c.name << ": " << kept;
        }
    }
}

// A folder the user cannot read counts as a failure, never as empty: its files are not
// deleted without being overwritten, and the reason reaches the results.
TEST(ShredEngine, AnUnreadableFolderFailsAndKeepsItsFiles) {
    TempTree tree;
    const SrmStandIn srm(tree);
    const fs::path chosen = tree.mkdir("work/C");
    ::chmod((tree.root() / "work").c_str(), 0777);
    ::chmod(chosen.c_str(), 0777);
    // Mode 0 on this folder, under another user, makes the listing unable to read inside it.
    const fs::path locked = tree.mkdir("work/C/locked");
    const fs::path inside = tree.write("work/C/locked/letter.txt", "precious");
    ::chmod(locked.c_str(), 0);
    // Runs as another user, since a privileged run could read the folder anyway; the mode is
    // restored afterwards so the tree can be removed.
    const auto outcome = runUnprivileged([&] {
        ShredEngine engine(LinuxFileRemover::shared());
        Recorder recorder;
        engine.setDelegate(&recorder);
        engine.benginToTraskWithArr(listedAll(chosen));
        std::string text;
        for (const ShredItem& item : recorder.ended) {
            text += item.url + "=" + item.failStr + " (" + item.reason + ")\n";
        }
        return text;
    });
    ::chmod(locked.c_str(), 0700);
    ASSERT_TRUE(outcome);
    // Only the folder and its parent appear; the file inside was never listed, so it has no result
    // and keeps its content.
    EXPECT_EQ(*outcome, locked.string() +
                            "=Fail (not read, so its files were not erased: Permission denied)\n" +
                            chosen.string() + "=Fail (kept, as something inside it stayed)\n");
    std::ifstream in(inside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

// A bind mount of a folder or of a file inside the chosen folder: nothing mounted is
// written or removed, the mount point fails with its reason, and so does the folder.
TEST(ShredEngine, MountsInsideTheChosenFolderFailAndStay) {
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    TempTree tree;
    const SrmStandIn srm(tree);
    const fs::path documents = tree.mkdir("home/Documents");
    const fs::path thesis = tree.write("home/Documents/thesis.odt", "precious");
    const fs::path chosen = tree.mkdir("work/Tool.app");
    tree.mkdir("work/Tool.app/docs");
    tree.write("work/Tool.app/thesis.odt");
    // Binds the outside folder and file over the bundle's own entries inside a private mount
    // namespace.
    const auto outcome = Jail::runWithPrivateMounts([&] {
        if (::mount(documents.c_str(), (chosen / "docs").c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(thesis.c_str(), (chosen / "thesis.odt").c_str(), nullptr, MS_BIND, nullptr) !=
                0) {
            return std::string("no bind mount");
        }
        ShredEngine engine(LinuxFileRemover::shared());
        // No delegate is set; the results are read back from `engine.results()` instead.
        engine.benginToTraskWithArr(listedAll(chosen));
        std::string text;
        for (const ShredItem& item : engine.results()) {
            text += fs::path(item.url).filename().string() + "=" + item.failStr + "\n";
        }
        return text;
    });
    ASSERT_TRUE(outcome);
    // Both mount points and the chosen folder fail, and the mounted file's content is unchanged.
    EXPECT_EQ(*outcome, "docs=Fail\nthesis.odt=Fail\nTool.app=Fail\n");
    std::ifstream in(thesis);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

// A tree deeper than a path can name in one call (its items' paths are longer than PATH_MAX)
// is erased to its bottom.
TEST(ShredEngine, ATreeDeeperThanAPathCanNameIsErased) {
    TempTree tree;
    const SrmStandIn srm(tree);
    // Builds a nested tree whose listing must be deep enough for its items' paths to pass
    // PATH_MAX.
    const fs::path deep = tree.mkdirDeep("deep", 2500, 10);
    const std::vector<ShredItem> items = listedAll(deep);
    // The item count is checked first, so the results below are known to cover the whole tree.
    ASSERT_EQ(items.size(), 2502U);
    // The first item is the deepest, with a path over 5000 characters, beyond Linux's 4096-byte
    // PATH_MAX.
    ASSERT_GT(items.front().url.size(), 5000U);
    ShredEngine engine(LinuxFileRemover::shared());
    engine.benginToTraskWithArr(items);
    std::size_t erased = 0;
    for (const ShredItem& item : engine.results()) {
        erased += item.failStr == "Success" ? 1 : 0;
        // Each item must succeed with no reason at all, not merely the tree as a whole.
        EXPECT_TRUE(item.reason.empty()) << item.reason;
    }
    EXPECT_EQ(erased, items.size());
    EXPECT_FALSE(fs::exists(deep));
}
