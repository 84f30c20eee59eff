/*
 * Implements `status`. It gathers the model and OS from MachineIdentity, the CPU count and
 * one-second load, memory, the last usable battery and main-volume space into one ordered JSON
 * object. It then prints that object as JSON or as labelled tab lines built from it. Figures that
 * cannot be read become JSON null and read "unknown" or "none" in plain text. run itself returns
 * 0.
 */
#include "StatusCommand.h"

#include "CliExit.h"
#include "JsonText.h"
#include "common/CommUti.h"
#include "common/RemovalSummary.h"
#include "status/DashboardDisk.h"
#include "status/MachineIdentity.h"
#include "status/PowerSources.h"
#include "system/CpuMonitor.h"
#include "system/MemoryMonitor.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

namespace {

using Json = nlohmann::ordered_json;

Json orNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json();
}

// Rounds to one decimal place: for example, 42.37 becomes 423.7, rounds to 424, and yields 42.4.
double oneDecimal(double value) {
    return std::round(value * 10) / 10;
}

// The load over one second, as the dashboard measures it between two refreshes.
Json cpuJson() {
    CpuMonitor monitor;
    const std::uint32_t count = monitor.getNumCPUs();
    Json load;
    if (count > 0) {
        // The one-second sleep between constructing the monitor and calling monitorCPU is the
        // measuring interval. With zero CPUs there is no sleep and the load stays null.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (const auto figure = CpuMonitor::overallLoad(monitor.monitorCPU(), count)) {
            // The load figure is a fraction: for example, 0.237 becomes 23.7.
            load = oneDecimal(*figure * 100.0);
        }
    }
    return {{"count", count}, {"load_percent", load}};
}

Json memoryJson() {
    MemoryMonitor monitor;
    const MemoryInfo info = monitor.usagePercent();
    return {{"total_bytes", info.totalMemory},
            {"used_bytes", info.usedMemory},
            {"free_bytes", info.freeMemory},
            {"percent", oneDecimal(info.usagePercent())}};
}

// The last battery with a usable charge, as the dashboard keeps the last source it shows.
Json batteryJson() {
    Json battery;
    // Each source with a charge overwrites the previous one, so the last wins; with none, the
    // result stays null.
    for (const auto& source : PowerSources::sources()) {
        if (const auto charge = PowerSources::charge(source)) {
            battery = {{"percent", *charge}, {"charging", source.charging}};
        }
    }
    return battery;
}

Json diskJson() {
    const auto disk = DashboardDisk::mainVolume();
    if (!disk) {
        // nullptr yields JSON null, which diskLine prints as "unknown".
        return nullptr;
    }
    return {{"total_bytes", disk->totalBytes}, {"free_bytes", disk->freeBytes}};
}

std::string orUnknown(const Json& value) {
    return value.is_string() ? value.get<std::string>() : "unknown";
}

std::string batteryLine(const Json& battery) {
    if (battery.is_null()) {
        return "none";
    }
    // Reads the percent as an int and appends ", charging" when charging, for example "80%,
    // charging".
    return std::to_string(battery["percent"].get<int>()) + "%" +
           (battery["charging"].get<bool>() ? ", charging" : "");
}

std::string diskLine(const Json& disk) {
    if (disk.is_null()) {
        return "unknown";
    }
    return CommUti::convertVolSpace(disk["free_bytes"].get<std::uint64_t>()) + " free of " +
           CommUti::convertVolSpace(disk["total_bytes"].get<std::uint64_t>());
}

void printPlain(const Json& status) {
    const Json& cpu = status["cpu"];
    const Json& memory = status["memory"];
    const Json& load = cpu["load_percent"];
    // dump() writes the rounded number as its JSON text, for example 23.7, and a null load prints
    // as "unknown".
    std::cout << "Model\t" << orUnknown(status["model"]) << '\n'
              << "System\t" << orUnknown(status["os"]) << '\n'
              << "CPU\t"
              << RemovalSummary::counted(cpu["count"].get<std::uint32_t>(), "CPU", "CPUs") << ", "
              << (load.is_null() ? std::string("unknown") : load.dump()) << "% busy\n"
              << "Memory\t" << CommUti::convertVolSpace(memory["used_bytes"].get<std::uint64_t>())
              << " of " << CommUti::convertVolSpace(memory["total_bytes"].get<std::uint64_t>())
              << " used (" << memory["percent"].dump() << "%)\n"
              << "Battery\t" << batteryLine(status["battery"]) << '\n'
              << "Disk\t" << diskLine(status["disk"]) << '\n';
}

} // namespace

StatusCommand::StatusCommand(CLI::App& app) {
    CLI::App* command =
        app.add_subcommand("status", "Show the System Status figures: model, system, CPU, "
                                     "memory, battery and main volume");
    command->add_flag("--json", m_json, "Print a JSON object");
    command->callback([this] { throw CliExit(run()); });
}

int StatusCommand::run() const {
    MachineIdentity system;
    // ordered_json keeps this key order in the JSON output.
    const Json status = {{"model", orNull(system.sysModelName())},
                         {"os", orNull(MachineIdentity::getMinorVer())},
                         {"cpu", cpuJson()},
                         {"memory", memoryJson()},
                         {"battery", batteryJson()},
                         {"disk", diskJson()}};
    if (m_json) {
        std::cout << JsonText::dump(status) << '\n';
    } else {
        printPlain(status);
    }
    return 0;
}
