#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>

// The entries of a folder sorted by name, so that what is listed from it comes in the same
// order on every file system; nothing when it cannot be read.
inline std::vector<std::filesystem::directory_entry>
sortedEntries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    return entries;
}
