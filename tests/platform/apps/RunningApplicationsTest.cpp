/*
 * Checks how running applications are found: the desktop ID taken from a process's cgroup line,
 * the de-duplicated ID list read from the fixture's /proc, the fields parsed from a stat line, and
 * the live listing built against the desktop catalogue. The live tests spawn real children, tied
 * to a desktop entry by their environment or by their executable, then check which PIDs the
 * listing names. They also check that quit acts on a row only while its start ticks still match
 * the process, and that a memo kept across calls still lets a later look see a process that has
 * since run another program.
 */
#include "platform/apps/RunningApplications.h"

#include "platform/apps/ProcessStat.h"
#include "platform/desktop/DesktopCatalogue.h"
#include "support/LiveProcesses.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// Each case pairs a cgroup line with the ID it should give. An app-*.scope or app-*.service unit
// yields its middle part, without the launcher prefix (gnome, flatpak), without the trailing
// -number or @suffix, and with \x2d turned back into a hyphen. A session scope, a system service
// and empty text give nothing.
TEST(RunningApplications, DesktopIdFromTheApplicationsUnit) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "app-gnome-org.gnome.Calculator-4242.scope\n",
         "org.gnome.Calculator"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "app-flatpak-org.mozilla.firefox-1234.scope\n",
         "org.mozilla.firefox"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "app-gnome-google\\x2dchrome-77.scope\n",
         "google-chrome"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "app-org.kde.dolphin@8a3b.service\n",
         "org.kde.dolphin"},
        {"0::/user.slice/user-1000.slice/session-2.scope\n", std::nullopt},
        {"0::/system.slice/cron.service\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [cgroup, id] : cases) {
        EXPECT_EQ(RunningApplications::desktopIdFromCgroup(cgroup), id) << cgroup;
    }
}

// The three Maps lines, self's included, map to one ID and the dbus service maps to none, so the
// one-element result shows that repeated IDs collapse into one.
TEST(RunningApplications, ReadsEveryProcessOnce) {
    TempTree tree;
    const std::string unit = "0::/user.slice/app.slice/app-gnome-org.gnome.Maps-";
    tree.write("sysroot/proc/100/cgroup", unit + "1.scope\n");
    tree.write("sysroot/proc/101/cgroup", unit + "1.scope\n");
    tree.write("sysroot/proc/102/cgroup", "0::/system.slice/dbus.service\n");
    tree.write("sysroot/proc/self/cgroup", unit + "9.scope\n");
    EXPECT_EQ(RunningApplications::desktopIds(), std::vector<std::string>{"org.gnome.Maps"});
}

TEST(ProcessStat, ReadsTheFieldsAfterTheLastParenthesis) {
    // pid (comm) state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime
    // stime cutime cstime priority nice threads itreal starttime vsize rss ...
    const std::string tail = " S 1 2 2 0 -1 4194560 50 0 0 0 120 30 0 0 20 0 1 0 4000 "
                             "8400896 350 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 17 1";
    struct Case {
        std::string text;
        bool parsed;
    };
    // The comm field may hold spaces and parentheses, so the expected values come out only when
    // fields are counted from the last ')'. The cases "(a b) c))" and "(()" test that. A line cut
    // before starttime, an unclosed comm, empty text and text with no parentheses must all fail.
    const Case cases[] = {
        {"4242 (gnome-calc)" + tail, true},
        {"4242 (a b) c))" + tail, true},
        {"4242 (()" + tail, true},
        {"4242 (cut) S 1 2 2 0 -1 4194560 50 0 0 0 120 30", false},
        {"4242 (no close" + tail.substr(0, 3), false},
        {"", false},
        {"garbage", false},
    };
    for (const auto& [text, parsed] : cases) {
        const auto stat = ProcessStat::parse(text);
        // ASSERT rather than EXPECT, so a failed parse stops before stat is dereferenced below.
        ASSERT_EQ(stat.has_value(), parsed) << text;
        if (parsed) {
            EXPECT_EQ(stat->pid, 4242) << text;
            EXPECT_EQ(stat->ppid, 1) << text;
            EXPECT_EQ(stat->userTicks, 120u) << text;
            EXPECT_EQ(stat->systemTicks, 30u) << text;
            EXPECT_EQ(stat->startTicks, 4000u) << text;
            EXPECT_EQ(stat->virtualBytes, 8400896u) << text;
            EXPECT_EQ(stat->residentPages, 350u) << text;
        }
    }
}

namespace {

// Loads the catalogue at each call, so it reflects the entries the test wrote before calling.
std::vector<RunningApplications::Application> launchedNow() {
    return RunningApplications::launched(DesktopCatalogue::load());
}

// True when any listed application carries this PID.
bool lists(const std::vector<RunningApplications::Application>& launched, pid_t pid) {
    return std::any_of(launched.begin(), launched.end(),
                       [pid](const auto& application) { return application.pid == pid; });
}

} // namespace

// Of four children, only the one whose PID variable is given as $PID must be listed, with ID, name
// and icon taken from the entry file even though that file lies on the Desktop. The children whose
// PID variable names another process, who have no variables, or whose entry file is missing must
// not be listed, and neither must the test process.
TEST(RunningApplications, LaunchedEntryCountsOnlyForTheProcessItNames) {
    LiveProcesses live;
    const auto elsewhere = live.tree.write(
        "home/Desktop/org.tidewell.Named.desktop",
        "[Desktop Entry]\nType=Application\nName=Named Probe\nIcon=named\nExec=nothing\n");
    SpawnedChild launched({{"GIO_LAUNCHED_DESKTOP_FILE", elsewhere.string()},
                           {"GIO_LAUNCHED_DESKTOP_FILE_PID", "$PID"}});
    SpawnedChild inherited({{"GIO_LAUNCHED_DESKTOP_FILE", elsewhere.string()},
                            {"GIO_LAUNCHED_DESKTOP_FILE_PID", "$OTHERPID"}});
    SpawnedChild plain;
    SpawnedChild uninstalled(std::map<std::string, std::string>{
        {"GIO_LAUNCHED_DESKTOP_FILE", "/nonexistent/org.example.Gone.desktop"},
        {"GIO_LAUNCHED_DESKTOP_FILE_PID", "$PID"}});

    const auto found = launchedNow();
    const auto named = std::find_if(found.begin(), found.end(), [&](const auto& application) {
        return application.pid == launched.pid();
    });
    ASSERT_NE(named, found.end());
    EXPECT_EQ(named->id, "org.tidewell.Named");
    EXPECT_EQ(named->name, "Named Probe");
    EXPECT_EQ(named->icon, "named");
    EXPECT_FALSE(lists(found, inherited.pid()));
    EXPECT_FALSE(lists(found, plain.pid()));
    EXPECT_FALSE(lists(found, uninstalled.pid()));
    EXPECT_FALSE(lists(found, ::getpid()));
}

TEST(RunningApplications, KnowsAnApplicationByItsExecutableOnce) {
    LiveProcesses live;
    // An application whose main process starts a helper of the same program: a copy of the
    // shell, so the shell itself stays out of it.
    const auto program = live.tree.root() / "opt/helpers/helpers-app";
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::copy_file("/bin/sh", program);
    live.tree.write("sysroot/usr/share/applications/org.tidewell.Helpers.desktop",
                    "[Desktop Entry]\nType=Application\nName=Helpers\nExec=" + program.string() +
                        " --flag\n");
    const auto sleeper = live.start();
    // "$0" is the copied program, so the inner shell is a second process of the same executable.
    // The trailing ':' leaves it a command after sleep, so it keeps running as that program
    // instead of becoming sleep.
    SpawnedChild helpers({}, {program.string(), "-c", "\"$0\" -c \"/bin/sleep 60; :\" & wait"});
    const std::string children = "/proc/" + std::to_string(helpers.pid()) + "/task/" +
                                 std::to_string(helpers.pid()) + "/children";
    // Polls the outer shell's children file, up to 500 times at 2 ms, until the helper has been
    // forked, so the listing sees both processes.
    for (int tries = 0; tries < 500 && ShellCommand::run("cat " + children).out.empty(); ++tries) {
        ::usleep(2000);
    }

    const auto found = launchedNow();
    const auto probe = std::find_if(found.begin(), found.end(), [&](const auto& application) {
        return application.pid == sleeper->pid();
    });
    ASSERT_NE(probe, found.end());
    EXPECT_EQ(probe->name, "Probe");
    EXPECT_EQ(probe->icon, "probe");
    // The listed start ticks must equal the process's own stat field, since quit uses them to tell
    // this process from a later one with the same PID.
    EXPECT_EQ(probe->startTicks, ProcessStat::read(sleeper->pid())->startTicks);
    std::vector<int> helperRows;
    for (const auto& application : found) {
        if (application.id == "org.tidewell.Helpers") {
            helperRows.push_back(application.pid);
        }
    }
    // Exactly one Helpers row, for the outer process: the helper running the same executable is
    // not listed again.
    EXPECT_EQ(helperRows, std::vector<int>{helpers.pid()});
}

// A copy whose start ticks are off by one must be refused and leave the child running. The listed
// row ends the child within 5 s, and quitting that row again, once the process has exited, returns
// false.
TEST(RunningApplications, QuitEndsTheProcessItListed) {
    LiveProcesses live;
    const auto child = live.start();
    const auto found = launchedNow();
    const auto listed = std::find_if(found.begin(), found.end(), [&](const auto& application) {
        return application.pid == child->pid();
    });
    ASSERT_NE(listed, found.end());

    // A later process under the same ID is left alone.
    auto reused = *listed;
    reused.startTicks += 1;
    EXPECT_FALSE(RunningApplications::quit(reused));
    EXPECT_FALSE(child->waitForExit(200));

    EXPECT_TRUE(RunningApplications::quit(*listed));
    EXPECT_TRUE(child->waitForExit(5000));
    const auto& gone = *listed;
    EXPECT_FALSE(RunningApplications::quit(gone));
}

// The same memo is passed to both looks. At the first look the launcher is still /bin/sh, blocked
// on the FIFO. After it is released it execs the probe program, and the second look must list that
// PID despite anything the memo kept about it.
TEST(RunningApplications, ALaterLookSeesAProcessThatRanAnotherProgram) {
    LiveProcesses live;
    const DesktopCatalogue catalogue = DesktopCatalogue::load();
    RunningApplications::Memo memo;
    // A launcher script that becomes the application once it is told to.
    const auto go = live.tree.root() / "go";
    // A FIFO makes `read` block until the test writes to it, so the first look is certain to see
    // the shell.
    ASSERT_EQ(::mkfifo(go.c_str(), 0600), 0);
    SpawnedChild launcher(
        {}, {"/bin/sh", "-c",
             "read line < " + go.string() + "; exec " + live.program.string() + " 60"});
    EXPECT_FALSE(lists(RunningApplications::launched(catalogue, &memo), launcher.pid()));

    // The temporary stream opens, writes and closes the FIFO, which ends the shell's read and lets
    // the exec happen.
    std::ofstream(go) << "go\n";
    const auto exe = std::filesystem::path("/proc") / std::to_string(launcher.pid()) / "exe";
    // Waits until /proc/PID/exe names probe-app, that is, until the exec has completed.
    for (int tries = 0; tries < 500 && std::filesystem::read_symlink(exe).filename() != "probe-app";
         ++tries) {
        ::usleep(2000);
    }
    EXPECT_TRUE(lists(RunningApplications::launched(catalogue, &memo), launcher.pid()));
}
