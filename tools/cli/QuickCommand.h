#pragma once

#include <CLI/CLI.hpp>
#include <string>

// `tidewell-cli quick [--json]` lists the eight quick switches with their states;
// `tidewell-cli quick NAME on|off` sets one.
class QuickCommand {
public:
    explicit QuickCommand(CLI::App& app);

private:
    int list() const;
    int set() const;

    std::string m_name;
    std::string m_state;
    bool m_json = false;
};
