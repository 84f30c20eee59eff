#pragma once

#include "platform/desktop/DesktopEntry.h"

#include <filesystem>
#include <optional>
#include <vector>

// The program a desktop entry starts, when it is the application's own to remove with it: a
// regular file of the user's in ~/.local/bin (no link, no second hard link), which no other
// desktop entry (menu or autostart, shown or hidden) starts.
class EntryProgram {
public:
    // What the entry runs: its TryExec and the program of its Exec, found on PATH when bare.
    static std::vector<std::filesystem::path> programsOf(const DesktopEntry& entry);
    static std::optional<std::filesystem::path> ownProgram(const std::filesystem::path& entryFile);

private:
    static bool isUsersOwnFile(const std::filesystem::path& program);
    static bool startedByAnotherEntry(const std::filesystem::path& program,
                                      const std::filesystem::path& entryFile);
};
