#pragma once

#include <CLI/CLI.hpp>
#include <string>

class FileNode;

// `tidewell-cli large DIR [--top N] [--depth D] [--json]`: the large-file scan of DIR, its N
// largest files and (in JSON) its folder tree down to depth D in the screen's order.
class LargeCommand {
public:
    explicit LargeCommand(CLI::App& app);

private:
    int run() const;

    std::string m_path;
    std::size_t m_top = 20;
    std::size_t m_depth = 1;
    bool m_json = false;
};
