/*
 * Implements `size`. It confirms with lstat that PATH exists, measures it with TreeSizeWalker,
 * prints the bytes, the size string and the path as a tab line or JSON, and reports unread folders
 * through CliExit::reportUnread.
 */
#include "SizeCommand.h"

#include "CliExit.h"
#include "common/CommUti.h"
#include "common/TreeSizeWalker.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

SizeCommand::SizeCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand("size", "Print the total size of a file or folder");
    command->add_option("PATH", m_path, "File or folder to measure")->required();
    command->add_flag("--json", m_json, "Print a JSON object");
    command->callback([this] { throw CliExit(run()); });
}

int SizeCommand::run() const {
    struct stat info {};
    // lstat succeeds on a dangling symlink, so such a link is measured rather than reported
    // missing.
    if (::lstat(m_path.c_str(), &info) != 0) {
        std::cerr << "tidewell-cli: no such file or folder: " << m_path << '\n';
        return CliExit::kUsage;
    }
    const TreeSizeWalker::Measure measure = TreeSizeWalker::measure(m_path);
    const std::string size = CommUti::convertVolSpace(measure.bytes);
    if (m_json) {
        nlohmann::ordered_json object = {
            {"path", m_path}, {"bytes", measure.bytes}, {"size", size}};
        // The key appears only when some folder went unread.
        if (measure.unread != 0) {
            object["unread_folders"] = measure.unread;
        }
        // The replace handler writes invalid UTF-8 in the path as U+FFFD instead of throwing.
        std::cout << object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                  << '\n';
    } else {
        std::cout << measure.bytes << '\t' << size << '\t' << m_path << '\n';
    }
    return CliExit::reportUnread(measure.unread, "the total leaves them out");
}
