/*
 * Decides whether a leftover path holds the user's own data by matching entry names against fixed
 * lists of data files, folders and extensions. holdsUserData checks a plain file by its own name.
 * For a folder it walks breadth first through a queue, stopping at the first data name, skipping
 * links, and giving up past the entry or depth bound.
 */
#include "uninstall/UserDataRule.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char keeps bytes above 127 valid input for tolower.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

template <std::size_t N>
bool isOneOf(const std::string& name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

template <std::size_t N>
bool endsWithOneOf(const std::string& name, const std::array<std::string_view, N>& suffixes) {
    return std::any_of(suffixes.begin(), suffixes.end(),
                       [&](std::string_view suffix) { return name.ends_with(suffix); });
}

// Databases, keys and documents, by extension.
constexpr std::array<std::string_view, 22> kDataSuffixes = {
    ".sqlite", ".sqlite3", ".db",  ".ldb",  ".pem", ".key", ".kdbx", ".keyring",
    ".gpg",    ".p12",     ".pfx", ".odt",  ".ods", ".odp", ".doc",  ".docx",
    ".xls",    ".xlsx",    ".ppt", ".pptx", ".pdf", ".epub"};

// Saved logins, keys and a browser profile's own files.
constexpr std::array<std::string_view, 11> kDataFiles = {
    "login data", "logins.json", "key4.db",    "key3.db",        "bookmarks", "web data",
    "cookies",    "id_rsa",      "id_ed25519", "signons.sqlite", "cert9.db"};

constexpr std::array<std::string_view, 5> kDataFolders = {"keyrings", "leveldb", "indexeddb",
                                                          "local storage", ".gnupg"};

} // namespace

bool UserDataRule::isDataName(std::string_view name, bool folder) {
    // For example, "Login Data" matches by name, "notes.PDF" by extension after lowering, and
    // "MANIFEST-000001" by prefix.
    const std::string lower = lowered(name);
    // A folder matches only by its exact name, such as "Local Storage"; the file rules do not
    // apply to it.
    if (folder) {
        return isOneOf(lower, kDataFolders);
    }
    // A LevelDB folder is known by its manifest.
    return isOneOf(lower, kDataFiles) || endsWithOneOf(lower, kDataSuffixes) ||
           lower.starts_with("manifest-");
}

bool UserDataRule::holdsUserData(const fs::path& path) {
    std::error_code error;
    // symlink_status looks at the link itself, so a link counts as no data; an unreadable path
    // also answers false.
    const auto status = fs::symlink_status(path, error);
    if (error || fs::is_symlink(status)) {
        return false;
    }
    if (!fs::is_directory(status)) {
        return isDataName(path.filename().string(), false);
    }
    // Each queued folder carries its depth, with the leftover itself at 0.
    std::deque<std::pair<fs::path, int>> folders{{path, 0}};
    std::size_t seen = 0;
    while (!folders.empty()) {
        const auto [folder, depth] = folders.front();
        folders.pop_front();
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            // The count runs across all folders; passing the bound answers false, as if no data
            // were found.
            if (++seen > kMaxEntries) {
                return false;
            }
            std::error_code statusError;
            const auto entryStatus = it->symlink_status(statusError);
            if (statusError || fs::is_symlink(entryStatus)) {
                continue;
            }
            const bool isFolder = fs::is_directory(entryStatus);
            if (isDataName(it->path().filename().string(), isFolder)) {
                return true;
            }
            // With a bound of 6, folders at depths 0 to 5 are listed, and a folder at depth 6 is
            // never opened.
            if (isFolder && depth + 1 < kMaxDepth) {
                folders.emplace_back(it->path(), depth + 1);
            }
        }
        // Clearing the error of an unreadable folder lets the next folder be listed.
        error.clear();
    }
    return false;
}
