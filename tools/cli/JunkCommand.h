#pragma once

#include "junk/FastCleanScanFile.h"

#include <CLI/CLI.hpp>
#include <vector>

// `tidewell-cli junk scan [--json]` lists the five junk categories with their items;
// `tidewell-cli junk clean [--category N]... [--yes]` removes the items ticked after a scan
// (or every item of the named categories), or without --yes only shows what it would remove.
class PrivilegedRemoval;

class JunkCommand {
public:
    JunkCommand(CLI::App& app, PrivilegedRemoval& removal);

private:
    PrivilegedRemoval& m_removal;
    int scan() const;
    int clean() const;
    // A fresh scan with the ticks the clean works on.
    FastCleanScanFile::Categories scanAndTick() const;

    bool m_json = false;
    bool m_yes = false;
    std::vector<int> m_categories;
};
