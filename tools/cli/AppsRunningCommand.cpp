/*
 * Registers the `apps-running` subcommand and its `quit` child with CLI11, and ends each one by
 * throwing CliExit carrying the status of list() or quit(). Both methods build a fresh
 * TaskManagerList from the desktop catalogue on every call, so they work from separate snapshots
 * of the same source. list() prints one line per application, or a single JSON object once every
 * row has been gathered. quit() ticks the rows that match the target and takes them from the list.
 * It then asks for confirmation unless --yes is given, and tries to quit each chosen row in turn.
 */
#include "AppsRunningCommand.h"

#include "CliExit.h"
#include "JsonText.h"
#include "common/CommUti.h"
#include "memory/TaskManagerList.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Loads the catalogue anew each time; nothing is kept between a listing and a later quit.
TaskManagerList gathered() {
    TaskManagerList list;
    list.apply(TaskManagerList::take(DesktopCatalogue::load()));
    return list;
}

std::string described(const TaskManagerInfo& row) {
    return row.name + " (process " + std::to_string(row.pID) + ")";
}

// Only "y", "Y" or "yes" count as consent, so an empty line, end of input or "YES" all answer no.
bool confirmed(const std::vector<TaskManagerInfo>& rows) {
    std::string names;
    for (const TaskManagerInfo& row : rows) {
        names += (names.empty() ? "" : ", ") + described(row);
    }
    std::cout << "Quit " << names << "? [y/N] " << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    return answer == "y" || answer == "Y" || answer == "yes";
}

} // namespace

AppsRunningCommand::AppsRunningCommand(CLI::App& app) {
    CLI::App* running =
        app.add_subcommand("apps-running", "List and quit the running applications");
    running->add_flag("--json", m_json, "Print a JSON object");
    // Lists only when no `quit` was given, so `apps-running quit` does not also print the listing.
    running->callback([this, running] {
        if (running->get_subcommands().empty()) {
            throw CliExit(list());
        }
    });
    CLI::App* quit = running->add_subcommand("quit", "Quit a running application");
    quit->add_option("ID", m_target, "Its desktop-file ID or process ID")->required();
    quit->add_flag("--yes", m_yes, "Quit without asking");
    quit->callback([this] { throw CliExit(this->quit()); });
}

int AppsRunningCommand::list() const {
    Json apps = Json::array();
    const TaskManagerList list = gathered();
    for (const TaskManagerInfo& row : list.allApplications()) {
        // A row without figures is still listed, with every figure zero.
        const TaskManagerFigures figures = row.figures.value_or(TaskManagerFigures{});
        if (m_json) {
            // cpuPerMille is in tenths of a percent, so 125 becomes 12.5; virtualKiB times 1024
            // gives bytes, so 2048 becomes 2097152; "pids" is an array holding the row's one
            // process ID.
            apps.push_back({{"name", row.name},
                            {"id", row.id},
                            {"pids", Json::array({row.pID})},
                            {"cpu_percent", static_cast<double>(figures.cpuPerMille) / 10},
                            {"resident_bytes", figures.residentBytes},
                            {"virtual_bytes", figures.virtualKiB * 1024},
                            {"elapsed_seconds", figures.elapsedSeconds}});
        } else {
            std::cout << row.name << '\t' << row.id << '\t' << row.pID << '\t'
                      << TaskManagerFigures::cpuText(figures.cpuPerMille) << "%\t"
                      << CommUti::longlongDiskSize(static_cast<std::int64_t>(figures.residentBytes))
                      << '\t'
                      << CommUti::longlongDiskSize(
                             static_cast<std::int64_t>(figures.virtualKiB * 1024))
                      << '\t' << TaskManagerFigures::elapsedText(figures.elapsedSeconds) << '\n';
        }
    }
    // JSON mode prints a single object once all rows are built, `{"apps":[]}` when nothing runs.
    if (m_json) {
        std::cout << JsonText::dump({{"apps", apps}}) << '\n';
    }
    return 0;
}

int AppsRunningCommand::quit() const {
    TaskManagerList list = gathered();
    // The target matches either the desktop-file ID or the process ID written as decimal text; an
    // ID shared by several rows ticks all of them.
    for (std::size_t row = 0; row < list.allApplications().size(); ++row) {
        const TaskManagerInfo& info = list.allApplications()[row];
        if (info.id == m_target || std::to_string(info.pID) == m_target) {
            list.selectListButton(row);
        }
    }
    // Only the rows ticked above come back; an empty result means the target matched nothing.
    const std::vector<TaskManagerInfo> chosen = list.takeTicked();
    if (chosen.empty()) {
        std::cerr << "tidewell-cli: no running application has the ID " << m_target
                  << " (tidewell-cli apps-running lists them)\n";
        return CliExit::kUsage;
    }
    // Declining is not an error, so it returns 0 with nothing quit.
    if (!m_yes && !confirmed(chosen)) {
        std::cout << "Nothing was quit (run again with --yes to quit without asking)\n";
        return 0;
    }
    // Every chosen row is tried even after one fails; the status becomes 1 if any row could not be
    // quit.
    int status = 0;
    for (const TaskManagerInfo& row : chosen) {
        if (RunningApplications::quit({row.pID, row.startTicks, row.id, row.name, row.image})) {
            std::cout << "Quit " << described(row) << '\n';
        } else {
            std::cerr << "tidewell-cli: could not quit " << described(row) << '\n';
            status = 1;
        }
    }
    return status;
}
