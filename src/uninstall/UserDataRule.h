#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

// Tells the user's own data from clutter among an application's leftovers. A folder holds the
// user's data when it keeps databases (SQLite files, *.db, LevelDB folders), keys and saved
// logins (keyrings, *.pem, *.key, "Login Data", key4.db, logins.json), a browser profile's
// bookmarks, or documents. The look inside is bounded and breadth first, so a profile's
// markers a level or two down are found before the bound, and links are never followed.
class UserDataRule {
public:
    // How many entries and levels below the leftover are looked at.
    static constexpr std::size_t kMaxEntries = 4000;
    static constexpr int kMaxDepth = 6;

    static bool holdsUserData(const std::filesystem::path& path);
    // One entry's name, ignoring case: a database, a key, saved logins or a document.
    static bool isDataName(std::string_view name, bool folder);
};
