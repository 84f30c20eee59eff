#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

// `tidewell-cli shred [--passes 1|3|7|35] PATH... [--yes] [--json]`: lists what would be
// erased, in erase order, or with --yes erases it through the shredding engine.
class PrivilegedRemoval;

class ShredCommand {
public:
    ShredCommand(CLI::App& app, PrivilegedRemoval& removal);

private:
    PrivilegedRemoval& m_removal;
    int run() const;

    std::vector<std::string> m_paths;
    int m_passes = 0; // 0: the user's EraserTimes setting
    bool m_yes = false;
    bool m_json = false;
};
