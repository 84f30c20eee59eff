#pragma once

#include "internet/BrowserRow.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

// `tidewell-cli browsers [--json]` lists the browsers found and their categories with the
// measures the Internet Cleaner shows; `tidewell-cli browsers clean KEY [--install I]
// [--category NAME]... [--yes]` cleans one browser's categories (its ticked ones by default),
// or without --yes only lists them. It refuses while that browser runs.
class PrivilegedRemoval;

class BrowsersCommand {
public:
    BrowsersCommand(CLI::App& app, PrivilegedRemoval& removal);

private:
    PrivilegedRemoval& m_removal;
    int list() const;
    int clean() const;
    // The rows of the chosen browser with the categories to clean ticked; exit status 2 (and a
    // message) when the choice names nothing.
    int choose(const BrowserRows& rows, BrowserRows& chosen) const;

    bool m_json = false;
    bool m_yes = false;
    std::string m_key;
    std::string m_install;
    std::vector<std::string> m_categories;
};
