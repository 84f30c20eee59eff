#pragma once

#include <CLI/CLI.hpp>
#include <string>

// `tidewell-cli duplicates DIR [--json] [--no-hidden] [--no-system]`: the groups of identical
// files (and application bundles) below DIR, in the order the screen shows them.
class DuplicatesCommand {
public:
    explicit DuplicatesCommand(CLI::App& app);

private:
    int run() const;

    std::string m_path;
    bool m_json = false;
    bool m_noHidden = false;
    bool m_noSystem = false;
};
