#include "ShredCommand.h"

#include "CliExit.h"
#include "JsonText.h"
#include "platform/FileIdentity.h"
#include "shredder/RemoveFileAndFolder.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// One chosen path: its items in erase order, or why it is refused.
struct Choice {
    std::string path;
    std::string refusal;
    std::vector<FileObj> items;
};

// A folder reached on another mount than its parent's: another file system, or a bind mount
// of a folder of the same disk.
bool isOtherMount(const fs::path& entry, const FileIdentity& parent) {
    const auto identity = FileIdentity::ofPath(entry);
    return !identity || identity->device != parent.device ||
           (identity->mountId != 0 && parent.mountId != 0 && identity->mountId != parent.mountId);
}

// A chosen folder that is itself mounted there is erased as one item, which fails: what is
// mounted is never erased.
bool isMountRoot(const std::string& path) {
    fs::path folder = fs::absolute(path).lexically_normal();
    if (!folder.has_filename()) {
        folder = folder.parent_path();
    }
    const auto parent = FileIdentity::ofPath(folder.parent_path());
    return !parent || isOtherMount(folder, *parent);
}

// Every entry before its folder, depth first, sub-folders right after their own entries.
// Links are items of their own and never followed; another mount is never entered.
void expand(const fs::path& folder, std::vector<FileObj>& items) {
    const auto self = FileIdentity::ofPath(folder);
    std::vector<fs::path> entries;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        entries.push_back(entry.path());
    }
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        struct stat info {};
        if (::lstat(entry.c_str(), &info) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            if (self && !isOtherMount(entry, *self)) {
                expand(entry, items);
            } else {
                // A mount point stays, so its folder fails and nothing mounted is erased.
                items.push_back({entry.string(), 0, true, {}});
            }
        } else {
            items.push_back({entry.string(), static_cast<std::int64_t>(info.st_size), false, {}});
        }
    }
    items.push_back({folder.string(), 0, true, {}});
}

Choice choose(const std::string& path) {
    Choice choice{path, {}, {}};
    struct stat info {};
    std::error_code error;
    if (::lstat(path.c_str(), &info) != 0) {
        choice.refusal = "no such file or folder";
    } else if (fs::weakly_canonical(fs::absolute(path), error) == "/") {
        choice.refusal = "the root folder is never erased";
    } else if (S_ISDIR(info.st_mode) && !path.ends_with(".app") && !isMountRoot(path)) {
        expand(fs::absolute(path).lexically_normal(), choice.items);
    } else {
        choice.items.push_back({fs::absolute(path).lexically_normal().string(),
                                static_cast<std::int64_t>(info.st_size),
                                S_ISDIR(info.st_mode),
                                {}});
    }
    if (!choice.items.empty() && choice.items.back().url.ends_with('/')) {
        choice.items.back().url.pop_back();
    }
    return choice;
}

void printItems(const nlohmann::ordered_json& items, bool json) {
    if (json) {
        std::cout << JsonText::dump({{"items", items}}) << '\n';
        return;
    }
    for (const auto& item : items) {
        if (item.contains("result")) {
            std::cout << item["result"].get<std::string>() << '\t';
        } else {
            std::cout << item["bytes"].get<std::int64_t>() << '\t'
                      << (item["dir"].get<bool>() ? "folder" : "file") << '\t';
        }
        std::cout << item["path"].get<std::string>() << '\n';
    }
}

} // namespace

ShredCommand::ShredCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand("shred", "Securely erase files and folders");
    command->add_option("PATH", m_paths, "Files or folders to erase")->required();
    command->add_option("--passes", m_passes, "Overwrite passes (default: the app's setting)")
        ->check(CLI::IsMember({1, 3, 7, 35}));
    command->add_flag("--yes", m_yes, "Erase; without it only list what would be erased");
    command->add_flag("--json", m_json, "Print a JSON object");
    command->callback([this] { throw CliExit(run()); });
}

int ShredCommand::run() const {
    std::vector<Choice> choices;
    std::vector<FileObj> items;
    bool anyFailed = false;
    for (const std::string& path : m_paths) {
        choices.push_back(choose(path));
        const Choice& choice = choices.back();
        if (!choice.refusal.empty()) {
            std::cerr << "tidewell-cli: " << path << ": " << choice.refusal << '\n';
            anyFailed = true;
        }
        items.insert(items.end(), choice.items.begin(), choice.items.end());
    }

    std::vector<FileObj> results;
    if (m_yes && !items.empty()) {
        RemoveFileAndFolder engine;
        if (m_passes != 0) {
            engine.setEraserTimes(m_passes);
        }
        engine.benginToTraskWithArr(items);
        results = engine.results();
    }

    auto output = nlohmann::ordered_json::array();
    std::size_t next = 0;
    for (const Choice& choice : choices) {
        if (!choice.refusal.empty()) {
            if (m_yes) {
                output.push_back({{"path", choice.path}, {"result", "Fail"}});
            }
            continue;
        }
        for (const FileObj& item : choice.items) {
            if (!m_yes) {
                output.push_back({{"path", item.url}, {"bytes", item.size}, {"dir", item.isDir}});
                continue;
            }
            const FileObj& done = results[next++];
            anyFailed = anyFailed || done.failStr != "Success";
            output.push_back({{"path", done.url}, {"result", done.failStr}});
        }
    }
    printItems(output, m_json);
    return anyFailed ? 1 : 0;
}
