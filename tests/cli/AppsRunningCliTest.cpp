/*
 * Tests tidewell-cli's apps-running subcommand against a live child process from LiveProcesses.
 * The listing must show that child under the ID org.tidewell.Probe with its process ID and
 * plausible memory and time figures. quit must ask before acting unless given --yes, reject an
 * unknown ID with status 2, and accept either an application ID or a process ID. Answers to the
 * prompt arrive on standard input through the shell pipe.
 */
#include "support/LiveProcesses.h"
#include "support/ShellCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Runs tidewell-cli with the given arguments and a line of input, output and errors captured.
ShellCommand runCli(const std::string& arguments, const std::string& input = {}) {
    // printf '%s\n' sends the input as exactly one line, so an empty input still sends a bare
    // newline, which the prompt reads as an empty answer.
    return ShellCommand::run("printf '%s\\n' " + ShellCommand::quoted(input) + " | '" +
                             TIDEWELL_CLI + "' " + arguments + " 2>&1");
}

} // namespace

TEST(AppsRunningCli, ListsTheApplicationsWithTheirFigures) {
    LiveProcesses fixture;
    auto child = fixture.start();
    const ShellCommand run = runCli("apps-running --json");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto json = nlohmann::json::parse(run.out);
    std::vector<nlohmann::json> probes;
    // Other applications may be running too, so the listing is filtered by ID and then exactly one
    // match is required.
    for (const auto& app : json.at("apps")) {
        if (app.at("id") == "org.tidewell.Probe") {
            probes.push_back(app);
        }
    }
    ASSERT_EQ(probes.size(), 1u) << run.out;
    const auto& probe = probes.front();
    EXPECT_EQ(probe.at("name"), "Probe");
    EXPECT_EQ(probe.at("pids"), nlohmann::json::array({child->pid()}));
    EXPECT_GE(probe.at("cpu_percent").get<double>(), 0.0);
    EXPECT_GT(probe.at("resident_bytes").get<long long>(), 0);
    EXPECT_GT(probe.at("virtual_bytes").get<long long>(),
              probe.at("resident_bytes").get<long long>());
    EXPECT_LE(probe.at("elapsed_seconds").get<long long>(), 5);

    const ShellCommand plain = runCli("apps-running");
    // The plain listing is name, ID and PID separated by tabs; the trailing tab stops a PID such
    // as 123 from matching 1234.
    EXPECT_NE(plain.out.find("Probe\torg.tidewell.Probe\t" + std::to_string(child->pid()) + "\t"),
              std::string::npos)
        << plain.out;
}

TEST(AppsRunningCli, QuitAsksUnlessToldAndKnowsItsTargets) {
    LiveProcesses fixture;
    auto child = fixture.start();
    const std::string pid = std::to_string(child->pid());

    const ShellCommand unknown = runCli("apps-running quit org.example.Nothing --yes");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.out.find("no running application has the ID org.example.Nothing"),
              std::string::npos)
        << unknown.out;

    // Both "n" and an empty line, the default shown by [y/N], decline with status 0, and the 100
    // ms wait confirms the child is still alive.
    for (const char* answer : {"n", ""}) {
        const ShellCommand declined = runCli("apps-running quit org.tidewell.Probe", answer);
        EXPECT_EQ(declined.status, 0) << declined.out;
        // The prompt ends without a newline, so the report follows it on the same line of captured
        // output.
        EXPECT_EQ(declined.out, "Quit Probe (process " + pid +
                                    ")? [y/N] Nothing was quit (run again with --yes to quit "
                                    "without asking)\n");
        EXPECT_FALSE(child->waitForExit(100));
    }

    const ShellCommand agreed = runCli("apps-running quit org.tidewell.Probe", "y");
    EXPECT_EQ(agreed.status, 0) << agreed.out;
    EXPECT_TRUE(child->waitForExit(5000));

    auto second = fixture.start();
    const std::string secondPid = std::to_string(second->pid());
    // A numeric argument is taken as a process ID; with --yes no prompt is printed.
    const ShellCommand byPid = runCli("apps-running quit " + secondPid + " --yes");
    EXPECT_EQ(byPid.out, "Quit Probe (process " + secondPid + ")\n");
    EXPECT_TRUE(second->waitForExit(5000));
}
