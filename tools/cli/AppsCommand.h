#pragma once

#include "uninstall/AppInventory.h"

#include <CLI/CLI.hpp>
#include <string>

// `tidewell-cli apps [--kind K] [--json]` lists the applications, widgets or plug-ins;
// `apps related ID-OR-PATH [--json]` shows an item's leftovers; `apps remove ID-OR-PATH
// [--keep-related] [--yes]` uninstalls it with its ticked leftovers, or without --yes only
// says what it would do.
class PrivilegedRemoval;

class AppsCommand {
public:
    AppsCommand(CLI::App& app, PrivilegedRemoval& removal);

private:
    PrivilegedRemoval& m_removal;
    int list() const;
    int related() const;
    int remove() const;
    // The item named by ID or path, with the leftovers found for it; exits 2 when unknown.
    RelatedAppFilesScanner::Items find() const;

    std::string m_kind = "applications";
    std::string m_item;
    bool m_json = false;
    bool m_keepRelated = false;
    bool m_yes = false;
};
