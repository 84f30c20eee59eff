/*
 * Runs tidewell-cli's `status` command against a fake machine: StatusMachine writes proc,
 * os-release and, per test, sys files under sysroot in a temporary tree. The expected figures show
 * that the command reads them. lsblk is stubbed to fail in both tests, and output is captured with
 * stderr merged. One test checks that the JSON and plain figures derive from the written numbers;
 * the other checks that, with none of those files, each probe reads as null, zero or "unknown".
 */
#include "support/FakeProgram.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

ShellCommand status(const std::string& arguments) {
    return ShellCommand::run(std::string("'") + TIDEWELL_CLI + "' status " + arguments + " 2>&1");
}

// A fixture machine; lsblk fails, so the disk comes from the file system of the root.
struct StatusMachine {
    TempTree tree;
    FakePrograms programs{tree};

    StatusMachine() {
        programs.add("lsblk", "exit 1");
        // Three per-CPU lines give a count of 3; the aggregate "cpu " line is not counted.
        tree.write("sysroot/proc/stat", "cpu  1 1 1 1\ncpu0 1 0 1 8\ncpu1 1 0 1 8\n"
                                        "cpu2 1 0 1 8\n");
        // In bytes: total 1,000,000 kB × 1024 = 1,024,000,000, free 102,400,000, and used =
        // (1,000,000 − 400,000 available) × 1024 = 614,400,000, which is 60.0% of the total.
        tree.write("sysroot/proc/meminfo",
                   "MemTotal: 1000000 kB\nMemFree: 100000 kB\nMemAvailable: 400000 kB\n");
        tree.write("sysroot/proc/vmstat", "pgfault 3\n");
        tree.write("sysroot/etc/os-release", "PRETTY_NAME=\"Fixture OS 1\"\n");
    }
};

} // namespace

TEST(StatusCli, JsonCarriesTheDashboardsFigures) {
    StatusMachine machine;
    // The raw model identifier is turned into the readable model name checked below.
    machine.tree.write("sysroot/sys/class/dmi/id/product_name", "MacBookAir7,2\n");
    // A power-supply entry of type Battery provides the battery; its capacity 40 and status
    // Charging give percent 40 and charging true.
    machine.tree.write("sysroot/sys/class/power_supply/BAT0/type", "Battery\n");
    machine.tree.write("sysroot/sys/class/power_supply/BAT0/capacity", "40\n");
    machine.tree.write("sysroot/sys/class/power_supply/BAT0/status", "Charging\n");

    const ShellCommand run = status("--json");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json.at("model"), "MacBook Air (13-inch, Early 2015)");
    EXPECT_EQ(json.at("os"), "Fixture OS 1");
    EXPECT_EQ(json.at("cpu"), nlohmann::json::parse(R"({"count": 3, "load_percent": 0.0})"));
    EXPECT_EQ(json.at("memory"), nlohmann::json::parse(R"({"total_bytes": 1024000000,
        "used_bytes": 614400000, "free_bytes": 102400000, "percent": 60.0})"));
    EXPECT_EQ(json.at("battery"), nlohmann::json::parse(R"({"percent": 40, "charging": true})"));
    // The disk figures come from the host's real root file system, so only their bounds are
    // checked.
    EXPECT_GT(json.at("disk").at("total_bytes").get<std::uint64_t>(), 0u);
    EXPECT_LE(json.at("disk").at("free_bytes"), json.at("disk").at("total_bytes"));

    // Plain text counts the CPUs and sizes the memory in the window's decimal units.
    const ShellCommand plain = status("");
    ASSERT_EQ(plain.status, 0) << plain.out;
    EXPECT_NE(plain.out.find("CPU\t3 CPUs, "), std::string::npos) << plain.out;
    // Decimal units: 614,400,000 bytes is "614.40 MB" and 1,024,000,000 is "1.02 GB".
    EXPECT_NE(plain.out.find("Memory\t614.40 MB of 1.02 GB used (60.0%)\n"), std::string::npos)
        << plain.out;
}

// No sysroot files are written here, so every probe finds nothing.
TEST(StatusCli, MissingProbesReadAsNull) {
    TempTree tree;
    FakePrograms programs(tree);
    programs.add("lsblk", "exit 1");
    const ShellCommand run = status("--json");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_TRUE(json.at("model").is_null());
    EXPECT_TRUE(json.at("os").is_null());
    // With no CPU lines the load cannot be worked out and reads null, while the count reads 0.
    EXPECT_EQ(json.at("cpu"), nlohmann::json::parse(R"({"count": 0, "load_percent": null})"));
    EXPECT_EQ(json.at("memory").at("total_bytes"), 0);
    // A zero total gives 0.0 percent rather than a division by zero.
    EXPECT_EQ(json.at("memory").at("percent"), 0.0);
    EXPECT_TRUE(json.at("battery").is_null());

    const ShellCommand plain = status("");
    ASSERT_EQ(plain.status, 0) << plain.out;
    // Missing probes read as "unknown" or "none" in plain text.
    EXPECT_NE(plain.out.find("Model\tunknown\n"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("Battery\tnone\n"), std::string::npos) << plain.out;
}
