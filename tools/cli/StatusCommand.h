#pragma once

#include <CLI/CLI.hpp>

// `tidewell-cli status [--json]`: the figures of the System Status dashboard: model, system,
// CPU load over one second, memory, battery and the main volume.
class StatusCommand {
public:
    explicit StatusCommand(CLI::App& app);

private:
    int run() const;

    bool m_json = false;
};
