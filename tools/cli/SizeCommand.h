#pragma once

#include <CLI/CLI.hpp>
#include <string>

// `tidewell-cli size PATH [--json]`: the tree size of PATH in bytes and as a size string.
class SizeCommand {
public:
    explicit SizeCommand(CLI::App& app);

private:
    int run() const;

    std::string m_path;
    bool m_json = false;
};
