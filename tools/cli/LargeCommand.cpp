/*
 * Implements the `large` subcommand. It checks with lstat that DIR is a folder, runs the
 * large-file scan into a shared root list, then flattens that tree into its files and keeps the
 * top ones. Plain output prints bytes, a size string and a terminal-safe path per file. JSON
 * output adds each file's modification time and a nested folder tree cut at --depth. Both forms
 * end through CliExit::reportUnread with the scan's unread folders.
 */
#include "LargeCommand.h"

#include "CliExit.h"
#include "JsonText.h"
#include "common/CommUti.h"
#include "largefiles/LargeFileScan.h"

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace {

// Walks the tree depth first, descending into directories and appending only non-directories, so
// folders never enter the list. The pointers are borrowed from the list's nodes.
void collectFiles(const FileNode::List& list, std::vector<const FileNode*>& files) {
    for (const FileNode::Ptr& node : list) {
        if (node->isDirectory()) {
            collectFiles(node->children(), files);
        } else {
            files.push_back(node.get());
        }
    }
}

// The largest files, the newer first on equal sizes.
std::vector<const FileNode*> largestFiles(const FileNode::List& roots, std::size_t top) {
    std::vector<const FileNode*> files;
    collectFiles(roots, files);
    // Caps the count at the number of files, so --top 0 gives an empty list and a --top above the
    // count orders every file. partial_sort orders only the first `shown`; the rest stay unordered
    // and resize drops them.
    const auto shown = std::min(top, files.size());
    std::partial_sort(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(shown),
                      files.end(), [](const FileNode* a, const FileNode* b) {
                          // Orders by size descending, then by newer modification time, then by
                          // path ascending, so ties are fully ordered and repeated runs print the
                          // same list. For example, two 5 MB files with equal times come out as
                          // /a/x before /b/x.
                          if (a->size != b->size) {
                              return a->size > b->size;
                          }
                          if (a->modifiedSeconds() != b->modifiedSeconds()) {
                              return a->modifiedSeconds() > b->modifiedSeconds();
                          }
                          return a->path() < b->path();
                      });
    files.resize(shown);
    return files;
}

// Adds "children" only while depth > 0. Subfolders recurse with depth - 1, and files become leaves
// without a children key. With depth 0 only the root's name and bytes appear. With the default 1,
// the root's direct children are listed, and its subfolders appear without children. Children keep
// the scan's list order.
nlohmann::ordered_json treeOf(const std::string& name, std::uint64_t bytes,
                              const FileNode::List& children, std::size_t depth) {
    nlohmann::ordered_json node = {{"name", name}, {"bytes", bytes}};
    if (depth > 0) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const FileNode::Ptr& child : children) {
            list.push_back(child->isDirectory()
                               ? treeOf(std::string(child->displayName()), child->size,
                                        child->children(), depth - 1)
                               : nlohmann::ordered_json{{"name", child->displayName()},
                                                        {"bytes", child->size}});
        }
        node["children"] = std::move(list);
    }
    return node;
}

// A path as one line of the terminal: as it stands, or quoted with escapes when it holds
// control characters or bytes that are not UTF-8.
std::string shown(const std::string& path) {
    // When nothing needed escaping, the quoted form is exactly the path plus two quote marks. For
    // example, "a b" (3 bytes) quotes to 5 bytes and prints raw, while a tab inside gains an
    // escape and prints quoted.
    const std::string quoted = JsonText::quoted(path);
    return quoted.size() == path.size() + 2 ? path : quoted;
}

// A count written in digits. CLI11's own check would print its whole range, and reading a
// negative number into an unsigned one would wrap it.
CLI::Validator countOnly() {
    // CLI11 treats an empty returned string as valid and any other string as the error message.
    // Only non-empty all-ASCII-digit text passes, so "-3" and "+5" are both rejected before
    // conversion into std::size_t. The empty description keeps the help free of a range.
    return {[](const std::string& text) {
                const bool digits =
                    !text.empty() && std::all_of(text.begin(), text.end(),
                                                 [](char c) { return c >= '0' && c <= '9'; });
                return digits ? std::string() : "'" + text + "' is not a whole number of 0 or more";
            },
            ""};
}

} // namespace

LargeCommand::LargeCommand(CLI::App& app) {
    CLI::App* command =
        app.add_subcommand("large", "List the largest files below a folder, largest first");
    command->add_option("DIR", m_path, "Folder to scan")->required();
    command->add_option("--top", m_top, "How many files to list (default 20)")->check(countOnly());
    command->add_option("--depth", m_depth, "Depth of the folder tree in JSON (default 1)")
        ->check(countOnly());
    command->add_flag("--json", m_json, "Print a JSON object");
    // The status of run() leaves through a thrown CliExit.
    command->callback([this] { throw CliExit(run()); });
}

int LargeCommand::run() const {
    struct stat info {};
    // Because lstat does not follow links, a symlink to a folder fails S_ISDIR and is reported as
    // not a folder. ENOENT picks the "no such folder" wording.
    if (::lstat(m_path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::cerr << "tidewell-cli: " << (errno == ENOENT ? "no such folder: " : "not a folder: ")
                  << m_path << '\n';
        return CliExit::kUsage;
    }
    auto roots = std::make_shared<FileNode::List>();
    // The change callback applies each change at once instead of deferring it to another loop.
    LargeFileScan scan(roots, m_path, [](const std::function<void()>& change) { change(); });
    scan.getRootNodeListWithPath();
    const std::vector<const FileNode*> files = largestFiles(*roots, m_top);
    if (!m_json) {
        for (const FileNode* file : files) {
            std::cout << file->size << '\t' << CommUti::convertVolSpace(file->size) << '\t'
                      << shown(file->path()) << '\n';
        }
        return CliExit::reportUnread(scan.unreadFolders(), "the sizes leave them out");
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const FileNode* file : files) {
        list.push_back({{"path", file->path()},
                        {"bytes", file->size},
                        {"size", CommUti::convertVolSpace(file->size)},
                        {"mtime", file->modifiedSeconds()}});
    }
    // The top-level bytes and the tree root both use scan.totalBytes(), and the root is named with
    // m_path exactly as given.
    const nlohmann::ordered_json object = {
        {"path", m_path},
        {"bytes", scan.totalBytes()},
        {"files", std::move(list)},
        {"tree", treeOf(m_path, scan.totalBytes(), *roots, m_depth)}};
    std::cout << JsonText::dump(object) << '\n';
    return CliExit::reportUnread(scan.unreadFolders(), "the sizes leave them out");
}
