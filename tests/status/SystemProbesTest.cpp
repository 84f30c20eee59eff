/*
 * Tests the readers that turn kernel and system files into dashboard figures: release names,
 * machine model and chassis, per-CPU load, memory, batteries and the root disk. Each test writes
 * fake files into a TempTree and expects the readers to find them under its sysroot, so a file
 * written in the middle of a test is seen on the next read. Sampling readers such as CpuMonitor
 * keep the previous counters, so the order of construction, writes and calls decides which
 * interval each figure covers.
 */
#include "status/DashboardDisk.h"
#include "status/MachineIdentity.h"
#include "status/OsRelease.h"
#include "status/PowerSources.h"
#include "support/LogCapture.h"
#include "support/TempTree.h"
#include "system/CpuMonitor.h"
#include "system/MemoryMonitor.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// A /proc/stat with the summary line and `cpus` lines of the given columns.
void writeStat(TempTree& tree, int cpus, const std::string& columns) {
    // The summary line is all zeros and only the per-CPU lines vary; the non-cpu lines that follow
    // are ones a reader has to pass over.
    std::string text = "cpu  0 0 0 0 0 0 0 0 0 0\n";
    for (int cpu = 0; cpu < cpus; ++cpu) {
        text += "cpu" + std::to_string(cpu) + " " + columns + "\n";
    }
    text += "intr 1 2 3\nctxt 42\nbtime 1700000000\n";
    tree.write("sysroot/proc/stat", text);
}

} // namespace

TEST(OsRelease, ParsesShellStyleValues) {
    // Drops the comment, the line with no '=' and the key containing a space; strips single and
    // double quotes, undoes backslash escapes inside double quotes, and keeps the last value of a
    // repeated key, which leaves four keys.
    const auto fields = OsRelease::parse("# comment\n"
                                         "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                         "NAME='Debian'\n"
                                         "VERSION_ID=12\n"
                                         "QUOTED=\"say \\\"hi\\\" \\$HOME\"\n"
                                         "not a line\n"
                                         "BAD KEY=x\n"
                                         "VERSION_ID=13\n");
    EXPECT_EQ(fields.at("PRETTY_NAME"), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(fields.at("NAME"), "Debian");
    EXPECT_EQ(fields.at("QUOTED"), "say \"hi\" $HOME");
    EXPECT_EQ(fields.at("VERSION_ID"), "13");
    EXPECT_EQ(fields.size(), 4u);
}

TEST(OsRelease, EtcWinsOverUsrLibAndAbsenceIsNull) {
    TempTree tree;
    // With neither file present, both values are absent.
    EXPECT_EQ(MachineIdentity::getMinorVer(), std::nullopt);
    EXPECT_EQ(MachineIdentity::productVersion(), std::nullopt);

    tree.write("sysroot/usr/lib/os-release", "PRETTY_NAME=\"Fedora Linux 40\"\nVERSION=40\n");
    // getMinorVer takes PRETTY_NAME and productVersion takes VERSION.
    EXPECT_EQ(MachineIdentity::getMinorVer(), "Fedora Linux 40");
    EXPECT_EQ(MachineIdentity::productVersion(), "40");

    // The two files are never mixed: a key missing from /etc takes its default.
    tree.write("sysroot/etc/os-release", "ID=arch\n");
    // ID alone gives neither a pretty name nor a version, so the default Linux shows with no
    // version, even though /usr/lib still holds both.
    EXPECT_EQ(MachineIdentity::getMinorVer(), "Linux");
    EXPECT_EQ(MachineIdentity::productVersion(), std::nullopt);
}

TEST(MachineIdentity, ModelNameFromTableThenPrefixes) {
    TempTree tree;
    // A property list that maps model IDs to display names.
    const auto table = tree.write("names.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>iMac14,2</key><string>iMac (27-inch, Late 2013)</string>
<key>20QDCTO1WW</key><string>ThinkPad X1 Carbon 7th</string>
</dict></plist>)");
    // Prefix matching ignores case, as "mac mini 2018" shows, and returns the family's own
    // spelling; an ID that matches neither the table nor a prefix comes back unchanged.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {"iMac14,2", "iMac (27-inch, Late 2013)"}, // the table wins over the "iMac" prefix
        {"20QDCTO1WW", "ThinkPad X1 Carbon 7th"},
        {"MacBook Air (M1)", "MacBook Air"},
        {"mac mini 2018", "Mac mini"},
        {"Mac Pro", "Mac Pro"},
        {"OptiPlex 7090", "OptiPlex 7090"},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [id, name] : cases) {
        EXPECT_EQ(MachineIdentity::modelNameFromID(id, table), name) << id.value_or("(null)");
    }
    // With no table file the lookup falls back: an ID with no known prefix is returned as it is,
    // and iMac14,2 now reads only as its family.
    EXPECT_EQ(MachineIdentity::modelNameFromID("20QDCTO1WW", tree.root() / "missing.plist"),
              "20QDCTO1WW");
    EXPECT_EQ(MachineIdentity::modelNameFromID("iMac14,2", tree.root() / "missing.plist"), "iMac");
}

TEST(MachineIdentity, ChassisTypeDecidesPortable) {
    // Of these cases, only the numeric codes 8, 9, 10, 14, 31 and 32 read as portable; text and an
    // empty file do not.
    const std::pair<const char*, bool> cases[] = {
        {"3\n", false}, {"7\n", false}, {"8\n", true},  {"9\n", true},     {"10\n", true},
        {"14\n", true}, {"31\n", true}, {"32\n", true}, {"laptop", false}, {"", false},
    };
    for (const auto& [chassis, portable] : cases) {
        // A fresh tree and a fresh MachineIdentity for each case, so each one sees only its own
        // chassis file.
        TempTree tree;
        tree.write("sysroot/sys/class/dmi/id/product_name", "20QDCTO1WW\n");
        tree.write("sysroot/sys/class/dmi/id/chassis_type", chassis);
        const MachineIdentity info;
        EXPECT_EQ(info.isPortable(), portable) << chassis;
        EXPECT_EQ(info.sysModelID(), "20QDCTO1WW");
    }
}

TEST(MachineIdentity, NoDmiMeansNoModel) {
    // An empty tree has no DMI files, so there is no model, no name, and the machine is not
    // portable.
    TempTree tree;
    const MachineIdentity info;
    EXPECT_EQ(info.sysModelID(), std::nullopt);
    EXPECT_EQ(info.sysModelName(), std::nullopt);
    EXPECT_FALSE(info.isPortable());
}

TEST(CpuMonitor, EightCpusAtTenPercent) {
    TempTree tree;
    writeStat(tree, 8, "100 0 100 1800 0 0 0 0 0 0");
    // Construction reads the first counters as the baseline and counts the per-CPU lines.
    CpuMonitor monitor;
    ASSERT_EQ(monitor.getNumCPUs(), 8u);
    // 10 busy ticks of 100 on each CPU: 6 user + 2 nice + 1 system + 1 irq.
    writeStat(tree, 8, "106 2 101 1890 0 1 0 0 0 0");
    const auto sample = monitor.monitorCPU();
    ASSERT_TRUE(sample);
    ASSERT_EQ(sample->size(), 8u);
    // On CPU 3 the total goes from 2000 to 2100 ticks; user counts user plus nice, 8 of 100, and
    // system counts system plus irq, 2 of 100.
    EXPECT_FLOAT_EQ((*sample)[3].user, 0.08f);
    EXPECT_FLOAT_EQ((*sample)[3].system, 0.02f);
    // overallLoad turns the eight per-CPU samples into one fraction, and with every CPU at 0.1
    // that fraction is 0.1.
    const auto load = CpuMonitor::overallLoad(sample, 8);
    ASSERT_TRUE(load);
    EXPECT_NEAR(*load * 100, 10.0f, 1e-4);

    // No ticks since: every CPU reads 0, not a division by zero.
    const auto idle = monitor.monitorCPU();
    ASSERT_TRUE(idle);
    for (const auto& cpu : *idle) {
        EXPECT_EQ(cpu.user, 0.0f);
        EXPECT_EQ(cpu.system, 0.0f);
    }
    EXPECT_EQ(CpuMonitor::overallLoad(idle, 8), 0.0f);
}

TEST(CpuMonitor, IoWaitCountsAsIdleAndBackwardCountersAsNoTime) {
    TempTree tree;
    writeStat(tree, 2, "100 0 100 1000 500 0 0 0");
    CpuMonitor monitor;
    ASSERT_EQ(monitor.getNumCPUs(), 2u);
    // iowait fell by 400 while idle rose by 100 and user by 100.
    writeStat(tree, 2, "200 0 100 1100 100 0 0 0");
    const auto sample = monitor.monitorCPU();
    ASSERT_TRUE(sample);
    // The deltas are user 100, idle 100 and iowait -400, which counts as no time, so 100 of 200
    // ticks gives user 0.5.
    EXPECT_FLOAT_EQ((*sample)[0].user, 0.5f);
    EXPECT_FLOAT_EQ((*sample)[0].system, 0.0f);
}

TEST(CpuMonitor, BadCountersGiveNoFigure) {
    TempTree tree;
    // With no stat file there are zero CPUs and no sample.
    CpuMonitor missing;
    EXPECT_EQ(missing.getNumCPUs(), 0u);
    EXPECT_EQ(missing.monitorCPU(), std::nullopt);

    writeStat(tree, 4, "1 2 3 4 5 6 7 8");
    CpuMonitor monitor;
    ASSERT_EQ(monitor.getNumCPUs(), 4u);
    const std::pair<const char*, bool> lines[] = {
        {"1 2 3", false},   // fewer than four columns
        {"1 2 x 4", false}, // not a number
        {"9 9 9 9", true},  // old kernels give only four columns
        {"", false},        // a bare "cpuN"
    };
    // Each case rewrites all four CPU lines with the same columns, and a bad line leaves the whole
    // sample without a value.
    for (const auto& [columns, read] : lines) {
        writeStat(tree, 4, columns);
        EXPECT_EQ(monitor.monitorCPU().has_value(), read) << columns;
    }
    // A CPU went offline: the sample no longer covers the counted CPUs.
    writeStat(tree, 3, "20 20 20 20");
    const auto fewer = monitor.monitorCPU();
    ASSERT_TRUE(fewer);
    // overallLoad needs a sample for as many CPUs as were counted at construction: three of four
    // gives no figure, and so does no sample at all.
    EXPECT_EQ(CpuMonitor::overallLoad(fewer, 4), std::nullopt);
    EXPECT_EQ(CpuMonitor::overallLoad(std::nullopt, 4), std::nullopt);
}

TEST(MemoryMonitor, FiguresFromMeminfoAndVmstat) {
    TempTree tree;
    tree.write("sysroot/proc/meminfo", "MemTotal:        8000000 kB\n"
                                       "MemFree:         1000000 kB\n"
                                       "MemAvailable:    3000000 kB\n"
                                       "Active:          4000000 kB\n"
                                       "Inactive:        2000000 kB\n"
                                       "Unevictable:        1000 kB\n"
                                       "SUnreclaim:        20000 kB\n"
                                       "KernelStack:        3000 kB\n"
                                       "PageTables:         4000 kB\n");
    tree.write("sysroot/proc/vmstat", "nr_free_pages 250000\npgpgin 8192\npgpgout 4096\n"
                                      "pgfault 77\n");
    MemoryMonitor monitor;
    // The monitor's usagePercent() returns the whole MemoryInfo; the percentage itself is the
    // method of the same name on that value.
    const MemoryInfo info = monitor.usagePercent();
    const std::uint64_t kib = 1024;
    const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    EXPECT_EQ(info.totalMemory, 8000000 * kib);
    EXPECT_EQ(info.freeMemory, 1000000 * kib);
    EXPECT_EQ(info.inactiveMemory, 2000000 * kib);
    EXPECT_EQ(info.activeMemory, 4000000 * kib);
    // Wired memory sums Unevictable, SUnreclaim, KernelStack and PageTables: 1000 + 20000 + 3000 +
    // 4000 = 28000 kB.
    EXPECT_EQ(info.wiredMemory, 28000 * kib);
    // Used is what `free` calls used: total less available.
    EXPECT_EQ(info.usedMemory, 5000000 * kib);
    // 5000000 of 8000000 kB is 62.5 %.
    EXPECT_DOUBLE_EQ(info.usagePercent(), 62.5);
    // pgpgin and pgpgout are taken as KiB counts.
    EXPECT_EQ(info.pageIn, 8192 * kib);
    EXPECT_EQ(info.pageOut, 4096 * kib);
    // The pgfault count is scaled by the system page size.
    EXPECT_EQ(info.virtualMemory, 77 * page);
}

TEST(MemoryMonitor, UnreadableCountersKeepTheLastReading) {
    TempTree tree;
    LogCapture log;
    MemoryMonitor monitor;
    // With no files, getMemoryInfo returns nonzero and logs the failure.
    EXPECT_NE(monitor.getMemoryInfo(), 0);
    EXPECT_TRUE(log.contains("host_statistics failed"));
    EXPECT_EQ(monitor.usagePercent().usagePercent(), 0.0); // no total, no division by zero

    tree.write("sysroot/proc/meminfo", "MemTotal: 1000 kB\nMemFree: 500 kB\n");
    tree.write("sysroot/proc/vmstat", "pgfault 1\n");
    // A successful read returns 0.
    EXPECT_EQ(monitor.getMemoryInfo(), 0);
    std::filesystem::remove(tree.sysroot() / "proc/meminfo");
    // A failed read after a good one keeps the last total of 1000 kB.
    EXPECT_NE(monitor.getMemoryInfo(), 0);
    EXPECT_EQ(monitor.totalMemory(), 1000u * 1024);
}

TEST(PowerSources, BatteriesOnly) {
    TempTree tree;
    // An empty power_supply folder gives no sources.
    EXPECT_TRUE(PowerSources::sources().empty());

    const auto supply = [&](const std::string& name, const std::string& file,
                            const std::string& text) {
        tree.write("sysroot/sys/class/power_supply/" + name + "/" + file, text + "\n");
    };
    supply("AC", "type", "Mains");
    supply("AC", "online", "1");
    supply("BAT0", "type", "Battery");
    supply("BAT0", "capacity", "0");
    supply("BAT0", "status", "Discharging");
    supply("BAT1", "type", "Battery");
    supply("BAT1", "energy_now", "30000000");
    supply("BAT1", "energy_full", "40000000");
    supply("BAT1", "status", "Charging");
    supply("BAT2", "type", "Battery");
    supply("BAT2", "present", "0");
    supply("BAT2", "capacity", "50");
    supply("BAT3", "type", "Battery");
    supply("BAT3", "charge_now", "100");
    supply("BAT3", "charge_full", "0");
    // A garbled counter far beyond any battery reads as full, not as an overflow.
    supply("BAT4", "type", "Battery");
    supply("BAT4", "energy_now", "9000000000000000000");
    supply("BAT4", "energy_full", "40000000");
    supply("hidpp_battery_0", "type", "Battery");
    supply("hidpp_battery_0", "scope", "Device");
    supply("hidpp_battery_0", "capacity", "80");

    const auto sources = PowerSources::sources();
    // Four of the seven supplies count. AC is mains, BAT2 is marked not present and the last one
    // has Device scope, so BAT0, BAT1, BAT3 and BAT4 remain, in name order.
    ASSERT_EQ(sources.size(), 4u);
    EXPECT_EQ(sources[0].name, "BAT0");
    EXPECT_EQ(PowerSources::charge(sources[0]), 0);
    EXPECT_FALSE(sources[0].charging);
    EXPECT_EQ(sources[1].name, "BAT1");
    // The charge is energy_now over energy_full: 30000000 / 40000000 = 75 %.
    EXPECT_EQ(PowerSources::charge(sources[1]), 75);
    EXPECT_TRUE(sources[1].charging);
    EXPECT_EQ(sources[2].name, "BAT3");
    // A full charge of 0 gives no figure rather than a division by zero.
    EXPECT_EQ(PowerSources::charge(sources[2]), std::nullopt);
    EXPECT_EQ(PowerSources::charge(sources[3]), 100);
}

TEST(DashboardDisk, RootVolumeNotTheFirstOne) {
    // Builds one volume with a quarter of its size free.
    auto volume = [](std::string id, std::string name, std::string mount, std::uint64_t total) {
        auto node = std::make_shared<DiskAndVolume>();
        node->diskId = std::move(id);
        node->volumeName = std::move(name);
        node->diskMount = std::move(mount);
        node->nTotalSize = total;
        node->nFreeSize = total / 4;
        return node;
    };
    auto data = std::make_shared<DiskAndVolume>();
    data->chrArr = {volume("sdb1", "Data", "/mnt/data", 4000)};
    auto system = std::make_shared<DiskAndVolume>();
    // The system disk lists an EFI partition before the root, so the root must be found by its
    // mount point.
    system->chrArr = {volume("sda1", "", "/boot/efi", 100), volume("sda2", "", "/", 1000)};

    // A scan with no volume mounted at / gives nothing.
    EXPECT_EQ(DashboardDisk::fromScan({data}), std::nullopt);
    const auto figures = DashboardDisk::fromScan({data, system});
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->name, "sda2"); // no label: the device's name
    EXPECT_EQ(figures->totalBytes, 1000u);
    EXPECT_EQ(figures->freePercent(), 25);
    // 250 free bytes in 1000-byte units read 0.25 KB, which is 25 % of 1000.
    EXPECT_EQ(figures->freeText(), "0.25 KB Free");
}

TEST(DashboardDisk, FileSystemFallback) {
    TempTree tree;
    // Measures the real file system that holds the temporary tree; a path that does not exist
    // gives nothing.
    const auto figures = DashboardDisk::fromFileSystem(tree.root());
    ASSERT_TRUE(figures);
    EXPECT_GT(figures->totalBytes, 0u);
    EXPECT_LE(figures->freeBytes, figures->totalBytes);
    EXPECT_FALSE(figures->name.empty());
    EXPECT_EQ(DashboardDisk::fromFileSystem(tree.root() / "missing"), std::nullopt);
}
