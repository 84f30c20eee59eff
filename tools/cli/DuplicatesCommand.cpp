/*
 * Registers `duplicates`, whose run() checks that DIR is a folder and sets the hidden and system
 * options. It runs DuplicateSearch on a worker thread while the calling thread polls its progress,
 * then prints the result. In the result tree each child of the root is a group of identical files
 * and each child of a group is one copy. Each node's data is read as DuplicateNodeData. The exit
 * status comes from CliExit::reportUnread.
 */
#include "DuplicatesCommand.h"

#include "CliExit.h"
#include "JsonText.h"
#include "common/CommUti.h"
#include "duplicates/DuplicateCategories.h"
#include "duplicates/DuplicateNodeData.h"
#include "duplicates/DuplicateSearch.h"

#include <chrono>
#include <future>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Json = nlohmann::ordered_json;

// Casts without checking, so every node of the result tree must carry DuplicateNodeData.
const DuplicateNodeData& payload(const TreeNode::Ptr& node) {
    return static_cast<const DuplicateNodeData&>(node->nodeData());
}

// Runs the search on a worker; on a terminal, shows progress once it takes over a second.
TreeNode::Ptr searchWithProgress(DuplicateSearch& search, const std::string& path) {
    // The worker holds search and path by reference; they stay valid because the loop below
    // returns only once the worker has finished.
    auto done = std::async(std::launch::async, [&] { search.beginSearchAtPath(path, 0); });
    const auto start = std::chrono::steady_clock::now();
    bool shown = false;
    // Polls every 100 ms; progress appears only when standard error is a terminal and more than a
    // second has passed, so short or redirected runs print nothing.
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        if (::isatty(STDERR_FILENO) &&
            std::chrono::steady_clock::now() - start > std::chrono::seconds(1)) {
            std::string current = search.getCurrentSearchFile();
            // A long path keeps "..." plus its last 57 characters, giving 60 in all.
            if (current.size() > 60) {
                current = "..." + current.substr(current.size() - 57);
            }
            // Carriage return plus the erase-line escape overwrite the previous progress line
            // instead of adding one.
            std::cerr << "\r\033[K" << search.getProgress() << "% " << current << std::flush;
            shown = true;
        }
    }
    // The line is cleared only if progress was drawn.
    if (shown) {
        std::cerr << "\r\033[K" << std::flush;
    }
    TreeNode::Ptr root;
    // A failed result gives nullptr, which run() treats as no groups.
    return search.getDuplicateFiles(root) ? root : nullptr;
}

Json groupJson(const TreeNode::Ptr& group) {
    const DuplicateNodeData& data = payload(group);
    Json copies = Json::array();
    for (const auto& leaf : group->children()) {
        copies.push_back({{"path", payload(leaf).name}, {"bytes", payload(leaf).fileSize}});
    }
    return {
        {"name", data.name},
        {"extension", data.extendName},
        {"category", DuplicateCategories::name(DuplicateCategories::categoryOf(data.extendName))},
        {"bytes", data.fileSize},
        {"copies", copies}};
}

void printPlain(const TreeNode::Ptr& group) {
    const DuplicateNodeData& data = payload(group);
    std::cout << data.name << " ("
              << DuplicateCategories::name(DuplicateCategories::categoryOf(data.extendName)) << ", "
              << group->numberOfChildren() << " copies, " << CommUti::convertVolSpace(data.fileSize)
              << ")\n";
    for (const auto& leaf : group->children()) {
        std::cout << "  " << payload(leaf).name << '\n';
    }
}

} // namespace

DuplicatesCommand::DuplicatesCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand("duplicates", "Find identical files below a folder");
    command->add_option("DIR", m_path, "Folder to search")->required();
    command->add_flag("--json", m_json, "Print a JSON object");
    command->add_flag("--no-hidden", m_noHidden, "Leave hidden files and folders out");
    command->add_flag("--no-system", m_noSystem, "Leave the system folders below / out");
    command->callback([this] { throw CliExit(run()); });
}

int DuplicatesCommand::run() const {
    struct stat info {};
    // A missing path, a failed stat or anything other than a folder gives 2 before any search;
    // stat follows symbolic links, so a link to a folder is accepted.
    if (::stat(m_path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::cerr << "tidewell-cli: not a folder: " << m_path << '\n';
        return CliExit::kUsage;
    }
    DuplicateSearch search;
    _SEARCH_OPTION option;
    // The flags are inverted into options where 1 means the files are included.
    option.searchHiddenFile = m_noHidden ? 0 : 1;
    option.searchSystemDirectory = m_noSystem ? 0 : 1;
    search.setSearchOption(option);
    const TreeNode::Ptr root = searchWithProgress(search, m_path);
    const auto groups = root ? root->children() : std::vector<TreeNode::Ptr>{};
    if (m_json) {
        Json list = Json::array();
        for (const auto& group : groups) {
            list.push_back(groupJson(group));
        }
        std::cout << JsonText::dump(Json{{"groups", list}}) << '\n';
    } else {
        for (const auto& group : groups) {
            printPlain(group);
        }
    }
    // Groups are printed even when folders could not be read; the status is then 1, with the count
    // on standard error.
    return CliExit::reportUnread(search.unreadFolders(), "their files were not compared");
}
