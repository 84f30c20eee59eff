#pragma once

#include <string>
#include <string_view>
#include <vector>

// The folders where applications keep their own data: the user's XDG config, cache and data
// folders. What lies in them is the programs' business (profiles, databases, indexes), so a
// duplicate search of a home leaves them out unless the user asks for them.
class AppDataFolders {
public:
    // $XDG_CONFIG_HOME, $XDG_CACHE_HOME and $XDG_DATA_HOME, or their defaults below the home.
    static AppDataFolders ofUser();

    explicit AppDataFolders(std::vector<std::string> folders);

    // The folder is one of them, however it is spelt ("/h/.config/", "/h//.config").
    bool holds(std::string_view folder) const;

private:
    static std::string normal(std::string_view path);

    std::vector<std::string> m_folders;
};
