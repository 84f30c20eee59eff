#pragma once

#include <CLI/CLI.hpp>
#include <string>

// `tidewell-cli disks [--json]`: the disks and volumes the Disk Manager shows, in its order.
// `tidewell-cli disks eject|rename|format ID [NAME] [--yes]`: acts as the screen does, on a
// disk or volume the screen offers the action for; without --yes only says what it would do.
class DisksCommand {
public:
    explicit DisksCommand(CLI::App& app);

private:
    int run() const;
    int act() const;

    std::string m_action;
    std::string m_id;
    std::string m_name;
    bool m_yes = false;
    bool m_json = false;
};
