#pragma once

#include <CLI/CLI.hpp>
#include <string>

// `tidewell-cli startup [--json]` lists the startup items in the screen's order; `startup add
// PATH [--hidden]`, `remove ENTRY`, `hide ENTRY` and `show ENTRY` change the user's autostart
// folder and say what they did.
class PrivilegedRemoval;

class StartupCommand {
public:
    StartupCommand(CLI::App& app, PrivilegedRemoval& removal);

private:
    PrivilegedRemoval& m_removal;
    int list() const;
    int add() const;
    int remove() const;
    int setHidden(bool hidden) const;

    std::string m_target;
    bool m_json = false;
    bool m_hidden = false;
};
