#pragma once

#include <filesystem>
#include <vector>

// What no single application owns, so no application's leftover whatever its name: the XDG
// base folders and the user's own folders, the entries the desktop keeps in them for every
// application (desktop entries, icons, fonts, themes, the trash, keyrings, autostart, ...),
// and any folder that holds another application's files.
class SharedFolders {
public:
    // The session's folders (HOME, the XDG variables, user-dirs.dirs, the system root), and
    // the files of the other applications (their entries, their packages' files).
    explicit SharedFolders(const std::vector<std::filesystem::path>& otherFiles);

    // True when path is shared, or holds something shared.
    bool covers(const std::filesystem::path& path) const;

private:
    bool holdsProtected(const std::filesystem::path& path) const;

    std::vector<std::filesystem::path> m_protected;
};
