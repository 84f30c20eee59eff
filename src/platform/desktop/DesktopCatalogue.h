#pragma once

#include "platform/desktop/DesktopEntry.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

// The installed desktop applications, by desktop-file ID and by the program each starts, read
// once from the applications folders (the user's first, so the user's copy of an entry wins).
class DesktopCatalogue {
public:
    static DesktopCatalogue load();

    // The application entry with that ID, or null.
    const DesktopEntry* byId(std::string_view id) const;
    // The ID of the one shown entry that starts this executable, or empty. Interpreters and
    // launchers that many entries share never identify an application.
    std::string idOfExecutable(const std::filesystem::path& executable) const;
    void add(std::string id, DesktopEntry entry);

    // The desktop-file ID of an entry file found below an applications folder: its relative
    // path with "/" as "-", without ".desktop".
    static std::string idOf(const std::filesystem::path& relative);
    // The program an entry starts, found on PATH, as the executable it finally is.
    static std::filesystem::path resolvedProgram(const std::string& program);

private:
    std::map<std::string, DesktopEntry, std::less<>> m_entries;
    std::map<std::filesystem::path, std::string> m_programs; // empty ID: more than one entry
};
