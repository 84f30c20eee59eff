/*
 * Checks the per-process figures a task manager shows. TaskManagerFigures::of turns a ProcessStat,
 * the uptime, ticks per second and page size into CPU per mille, elapsed seconds, virtual KiB and
 * resident bytes, and the text helpers print them. read() works on proc files under the TempTree's
 * sysroot. Tests either link the real /proc there and compare with ps, or write fake files to see
 * when no figures come back.
 */
#include "memory/TaskManagerFigures.h"

#include "platform/apps/ProcessStat.h"
#include "support/ShellCommand.h"
#include "support/SpawnedChild.h"
#include "support/TempTree.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

TEST(TaskManagerFigures, ComputesAsTheProcessStatusTool) {
    struct Case {
        unsigned long long user, system, start;
        double uptime;
        unsigned long long perMille, elapsed;
    };
    // First case traced: start 10000 ticks is 100 s, so uptime 200.7 leaves 100.7 s of life. 1500
    // ticks is 15 s, and 15 / 100.7 is 14.9 %, kept as 148 per mille after truncation; elapsed is
    // 100 whole seconds.
    const Case cases[] = {
        // 15 s of CPU over 100.7 s of life at 100 ticks a second: 14.8 %.
        {1000, 500, 10000, 200.7, 148, 100},
        // A fifth of a second old, busy half of it.
        {5, 5, 20000, 200.2, 500, 0},
        // A clock that reads earlier than the start (a bad uptime) is no life at all.
        {5, 5, 30000, 200.0, 0, 0},
        // Several threads busy: more than one processor's worth.
        {2400, 100, 0, 10.0, 2500, 10},
    };
    for (const auto& c : cases) {
        ProcessStat stat;
        stat.userTicks = c.user;
        stat.systemTicks = c.system;
        stat.startTicks = c.start;
        // Virtual bytes one short of a further KiB round down to 4194304 KiB; 3 pages of 4096
        // bytes are 12288 resident bytes.
        stat.virtualBytes = 4194304ULL * 1024 + 1023;
        stat.residentPages = 3;
        const auto figures = TaskManagerFigures::of(stat, c.uptime, 100, 4096);
        EXPECT_EQ(figures.cpuPerMille, c.perMille) << c.user << "/" << c.uptime;
        EXPECT_EQ(figures.elapsedSeconds, c.elapsed) << c.user << "/" << c.uptime;
        EXPECT_EQ(figures.virtualKiB, 4194304u);
        EXPECT_EQ(figures.residentBytes, 12288u);
    }
}

TEST(TaskManagerFigures, TextsAsPrinted) {
    // Below 1000 per mille one decimal shows; from 1000 up the percent is whole and truncated, so
    // 2509 prints 250.
    const std::pair<unsigned long long, const char*> cpu[] = {
        {0, "0.0"}, {7, "0.7"}, {150, "15.0"}, {999, "99.9"}, {1000, "100"}, {2509, "250"}};
    for (const auto& [perMille, text] : cpu) {
        EXPECT_EQ(TaskManagerFigures::cpuText(perMille), text);
    }
    // Under an hour mm:ss, under a day hh:mm:ss, and from a day d-hh:mm:ss: 1209661 is 14 days and
    // 61 seconds.
    const std::pair<unsigned long long, const char*> elapsed[] = {
        {0, "00:00"},
        {59, "00:59"},
        {61, "01:01"},
        {3600, "01:00:00"},
        {86399, "23:59:59"},
        {86400, "1-00:00:00"},
        {1209661, "14-00:01:01"},
    };
    for (const auto& [seconds, text] : elapsed) {
        EXPECT_EQ(TaskManagerFigures::elapsedText(seconds), text);
    }
}

namespace {

struct PsLine {
    double pcpu = 0;
    unsigned long long rssKiB = 0, vszKiB = 0, etimes = 0;
};

// Whether the process now runs the named program: a busy machine may still be running the
// shell loop before it, whose sizes are not the program's.
bool runs(pid_t pid, const std::string& program) {
    // The first line of comm is the process's program name.
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name == program;
}

PsLine psOf(pid_t pid) {
    // The = after each field drops the ps header, so the one output line parses as pcpu, rss, vsz
    // and etimes in that order; if parsing fails, the fields stay 0.
    std::istringstream line(
        ShellCommand::run("ps -o pcpu=,rss=,vsz=,etimes= -p " + std::to_string(pid)).out);
    PsLine ps;
    line >> ps.pcpu >> ps.rssKiB >> ps.vszKiB >> ps.etimes;
    return ps;
}

} // namespace

TEST(TaskManagerFigures, AgreeWithTheProcessStatusTool) {
    TempTree tree;
    // Links the real /proc under sysroot, where read() looks, so live processes are measured.
    tree.symlink("/proc", "sysroot/proc");
    // A child that worked for a while before it slept, and this test program itself.
    SpawnedChild busy({}, {"/bin/sh", "-c",
                           "i=0; while [ $i -lt 300000 ]; do i=$((i+1)); done; "
                           "exec /bin/sleep 60"});
    // Gives the child time to spend CPU in its loop; sleep writes nothing to standard output.
    ASSERT_TRUE(ShellCommand::run("sleep 1.2").out.empty());
    // Polls for up to 600 × 50 ms, 30 s, until the child's comm reads sleep.
    for (int wait = 0; wait < 600 && !runs(busy.pid(), "sleep"); ++wait) {
        ::usleep(50000);
    }
    ASSERT_TRUE(runs(busy.pid(), "sleep"));
    for (const pid_t pid : {busy.pid(), ::getpid()}) {
        const auto stat = ProcessStat::read(pid);
        ASSERT_TRUE(stat) << pid;
        // The entry carries the start ticks read just now, so it matches the running process.
        const auto figures = TaskManagerFigures::read({{pid, stat->startTicks, "id", "n", ""}});
        ASSERT_EQ(figures.count(pid), 1u) << pid;
        const TaskManagerFigures& ours = figures.at(pid);
        const PsLine ps = psOf(pid);
        // Tolerances: CPU within 2 percentage points, resident size within 10 % plus 64 KiB,
        // virtual size exact, elapsed within one second.
        EXPECT_NEAR(static_cast<double>(ours.cpuPerMille) / 10, ps.pcpu, 2.0) << pid;
        EXPECT_NEAR(static_cast<double>(ours.residentBytes) / 1024, static_cast<double>(ps.rssKiB),
                    0.1 * static_cast<double>(ps.rssKiB) + 64)
            << pid;
        EXPECT_EQ(ours.virtualKiB, ps.vszKiB) << pid;
        EXPECT_NEAR(static_cast<double>(ours.elapsedSeconds), static_cast<double>(ps.etimes), 1)
            << pid;
    }
}

TEST(TaskManagerFigures, NoneForAProcessGoneOrReplaced) {
    TempTree tree;
    tree.symlink("/proc", "sysroot/proc");
    SpawnedChild child;
    const auto start = ProcessStat::read(child.pid())->startTicks;
    // The first entry has the child's PID but start ticks one off, so it names another process.
    // The second uses a PID 400000 higher, which is expected not to exist; neither yields figures.
    const auto figures = TaskManagerFigures::read(
        {{child.pid(), start + 1, "a", "a", ""}, {child.pid() + 400000, start, "b", "b", ""}});
    EXPECT_TRUE(figures.empty());
}

TEST(TaskManagerFigures, NoneWithoutAClock) {
    TempTree tree;
    // A stat line in the proc format with 5 user and 5 system ticks and a start at 100 ticks; with
    // no uptime file there is no clock, so read() returns nothing.
    tree.write("sysroot/proc/77/stat", "77 (x) S 1 2 2 0 -1 0 0 0 0 0 5 5 0 0 20 0 1 0 100 "
                                       "4096 1 0");
    EXPECT_TRUE(TaskManagerFigures::read({{77, 100, "x", "x", ""}}).empty());
    tree.write("sysroot/proc/uptime", "50.00 90.00\n");
    const auto figures = TaskManagerFigures::read({{77, 100, "x", "x", ""}});
    ASSERT_EQ(figures.count(77), 1u);
    // Elapsed is uptime minus start: at 100 ticks a second, 50 − 1 = 49.
    EXPECT_EQ(figures.at(77).elapsedSeconds, 50u - 100u / ProcessStat::clockTicksPerSecond());
}
