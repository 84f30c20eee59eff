#pragma once

#include <CLI/CLI.hpp>
#include <string>

// `tidewell-cli apps-running [--json]` lists the running applications as the Memory Manager
// does; `apps-running quit ID [--yes]` quits the listed application with that desktop-file
// ID (every process of it) or that process ID, after asking unless --yes is given.
class AppsRunningCommand {
public:
    explicit AppsRunningCommand(CLI::App& app);

private:
    int list() const;
    int quit() const;

    std::string m_target;
    bool m_json = false;
    bool m_yes = false;
};
