#pragma once

#include "uninstall/AppItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The question asked before an uninstall: how many entries go and how much they hold, the
// first few by name, and every ticked entry that keeps the user's own data.
class UninstallQuestion {
public:
    using Entries = std::vector<std::shared_ptr<AppItem>>;

    // ticked: per chosen item its ticked entries.
    explicit UninstallQuestion(const std::vector<Entries>& ticked);

    // "Remove 3 items (1.20 MB) for good?"
    std::string heading() const;
    // The first names, then "and N more".
    std::vector<std::string> names() const;
    // "Holds your data: ~/.config/chromium", one for each such entry.
    std::vector<std::string> dataLines() const;
    // Heading, names and data lines, one a line.
    std::string text() const;

    // A path below the home folder written from "~/".
    static std::string shownPath(const std::string& path);

private:
    std::vector<std::string> m_names;
    std::vector<std::string> m_data;
    std::uint64_t m_bytes = 0;
};
