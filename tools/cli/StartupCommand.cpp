/*
 * Implements `startup` and its add, remove, hide and show subcommands, which share m_target for
 * their single positional. A bare `startup` lists the items LoginItemService reports, through a
 * LoginItemList. The other subcommands resolve the target and call the matching LoginItemService
 * action, whose Outcome `reported` prints. An unknown entry returns CliExit::kUsage.
 */
#include "StartupCommand.h"

#include "CliExit.h"
#include "JsonText.h"
#include "common/PrivilegedRemoval.h"
#include "startup/LoginItemList.h"
#include "startup/LoginItemService.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// A finished outcome prints its message to stdout with status 0; otherwise the message goes to
// stderr with status 1.
int reported(const AutostartFolder::Outcome& outcome) {
    if (!outcome.done) {
        std::cerr << "tidewell-cli: " << outcome.message << '\n';
        return 1;
    }
    std::cout << outcome.message << '\n';
    return 0;
}

} // namespace

StartupCommand::StartupCommand(CLI::App& app, PrivilegedRemoval& removal) : m_removal(removal) {
    CLI::App* startup = app.add_subcommand("startup", "List and change the startup items");
    startup->add_flag("--json", m_json, "Print a JSON object");
    // Lists only when no subcommand was given, so `startup add` and the others do not also print
    // the list.
    startup->callback([this, startup] {
        if (startup->get_subcommands().empty()) {
            throw CliExit(list());
        }
    });
    CLI::App* add = startup->add_subcommand("add", "Open a program, document or folder at login");
    add->add_option("PATH", m_target, "The program, document or folder")->required();
    add->add_flag("--hidden", m_hidden, "Add it switched off");
    add->callback([this] { throw CliExit(this->add()); });
    CLI::App* remove = startup->add_subcommand("remove", "Remove a startup item of yours");
    remove->add_option("ENTRY", m_target, "The autostart entry: its file, name or ID")->required();
    remove->callback([this] { throw CliExit(this->remove()); });
    // One loop registers hide (hidden = true) and show (false). hidden is captured by value, so
    // each callback keeps its own.
    for (const bool hidden : {true, false}) {
        CLI::App* each = startup->add_subcommand(hidden ? "hide" : "show",
                                                 hidden ? "Keep an item from starting"
                                                        : "Let a hidden item start again");
        each->add_option("ENTRY", m_target, "The autostart entry: its file, name or ID")
            ->required();
        each->callback([this, hidden] { throw CliExit(setHidden(hidden)); });
    }
}

int StartupCommand::list() const {
    const auto listed = LoginItemService::listAllItems();
    LoginItemList items;
    items.update(listed);
    // Entries whose program is gone follow the others, marked.
    std::vector<StartupItem> rows = items.allItems();
    // stable_partition keeps each group's relative order from allItems.
    std::stable_partition(rows.begin(), rows.end(),
                          [](const StartupItem& item) { return !item.missing; });
    Json json = Json::array();
    for (const auto& item : rows) {
        const bool missing = item.missing;
        if (m_json) {
            json.push_back({{"name", item.name},
                            {"path", item.path},
                            {"entry", item.entry},
                            {"kind", item.subName},
                            {"hidden", item.bIsSelected},
                            {"system", item.isSystemApp},
                            {"missing", missing}});
        } else {
            // A set bIsSelected reads as "hidden". The "missing" column appears only on missing
            // items, so plain rows can differ in column count.
            std::cout << item.name << '\t' << (item.bIsSelected ? "hidden" : "starts") << '\t'
                      << (item.isSystemApp ? "system" : "user") << (missing ? "\tmissing" : "")
                      << '\t' << item.path << '\t' << item.entry << '\n';
        }
    }
    if (m_json) {
        std::cout << JsonText::dump({{"items", json}}) << '\n';
    }
    return 0;
}

int StartupCommand::add() const {
    std::error_code error;
    // Errors are collected in `error` rather than thrown.
    const std::filesystem::path path = std::filesystem::absolute(m_target, error);
    LoginItemList items;
    items.update(LoginItemService::listAllItems());
    // The path is normalized, and a folder gets a trailing slash before the lookup. For example,
    // docs/../notes, when it is a folder, is looked up as /home/u/notes/.
    std::string listedPath = path.lexically_normal().string();
    if (std::filesystem::is_directory(path, error) && !listedPath.ends_with('/')) {
        listedPath += '/';
    }
    // An item already listed is reported with exit 0 and not added again, so repeating add is not
    // an error.
    if (const StartupItem* listed = items.find(listedPath)) {
        std::cout << "Already a startup item: " << listed->entry << '\n';
        return 0;
    }
    return reported(LoginItemService::addWithPath(path, m_hidden));
}

int StartupCommand::remove() const {
    const auto entry = LoginItemService::findEntry(m_target);
    if (!entry) {
        std::cerr << "tidewell-cli: no startup item " << m_target << '\n';
        return CliExit::kUsage;
    }
    // Only removal goes through m_removal; hide and show call the service without it.
    return reported(LoginItemService::removeWithPath(m_removal, entry->entry));
}

int StartupCommand::setHidden(bool hidden) const {
    const auto entry = LoginItemService::findEntry(m_target);
    if (!entry) {
        std::cerr << "tidewell-cli: no startup item " << m_target << '\n';
        return CliExit::kUsage;
    }
    return reported(LoginItemService::setHidden(entry->entry, hidden));
}
