#pragma once

#include "uninstall/AppItem.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The figures of a running removal: entries handled out of all, bytes freed, and what
// stayed and why; and the message of the end view.
class UninstallProgress {
public:
    struct Failure {
        std::string path;
        std::string reason;
    };

    // The items chosen for removal and their kind, as the end message counts them.
    void setChosen(std::size_t count, AppItem::Kind kind);
    // After each entry, with how many of all are handled; answers the percentage (0 to 100).
    int report(const std::string& path, bool removed, std::uint64_t freedBytes,
               const std::string& reason, int done, int all);

    int percent() const { return m_percent; }
    bool finished() const { return m_percent >= 100; }
    std::uint64_t totalSize() const { return m_totalSize; }
    const std::vector<Failure>& failures() const { return m_failures; }
    // The freed total reads once, with its own unit; a removal that left something says so.
    std::string message() const;

private:
    std::size_t m_chosen = 1;
    AppItem::Kind m_kind = AppItem::Kind::Application;
    int m_percent = 0;
    std::uint64_t m_totalSize = 0;
    std::vector<Failure> m_failures;
};
