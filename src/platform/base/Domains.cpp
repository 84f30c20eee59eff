/*
 * Resolves the standard folders from environment variables, the password database and
 * user-dirs.dirs, reading them anew on each call. User folders come from HOME and the XDG
 * variables. Machine-wide defaults are joined below sysroot() through system(), and folders() maps
 * each role and domain onto these.
 */
#include "platform/base/Domains.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Only an absolute value counts. Unset, empty or relative values give null, so callers use their
// default.
const char* absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : nullptr;
}

fs::path userFolder(const char* variable, std::string_view fallbackBelowHome) {
    if (const char* value = absoluteVariable(variable)) {
        return value;
    }
    return Domains::home() / fallbackBelowHome;
}

// Keeps the absolute entries of a colon-separated list, used as written and not below the system
// root. Empty and relative entries are dropped, and when none remain the defaults are used, placed
// below the root. "/opt/share::share" yields just /opt/share.
std::vector<fs::path> folderList(const char* variable,
                                 const std::vector<std::string_view>& defaults) {
    std::vector<fs::path> folders;
    if (const char* value = std::getenv(variable); value != nullptr) {
        std::istringstream entries(value);
        for (std::string entry; std::getline(entries, entry, ':');) {
            if (!entry.empty() && entry.front() == '/') {
                folders.emplace_back(entry);
            }
        }
    }
    if (folders.empty()) {
        for (const auto folder : defaults) {
            folders.push_back(Domains::system(folder));
        }
    }
    return folders;
}

// A value of user-dirs.dirs: "$HOME/Path" or "/Path", in double quotes.
std::optional<fs::path> userDirsValue(std::string value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        return std::nullopt;
    }
    value = value.substr(1, value.size() - 2);
    // $HOME is replaced by home(), and relative_path() drops the slash after it. "$HOME/Music"
    // thus becomes home()/Music rather than /Music, which joining an absolute path would give.
    if (value.starts_with("$HOME")) {
        return Domains::home() / fs::path(value.substr(5)).relative_path();
    }
    return value.starts_with('/') ? std::optional<fs::path>(value) : std::nullopt;
}

std::optional<fs::path> userDirsEntry(std::string_view key) {
    std::ifstream file(Domains::configHome() / "user-dirs.dirs");
    const std::string prefix = std::string(key) + "=";
    // The first line for the key with a well-formed value wins. A missing file reads as no lines
    // and gives nullopt.
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with(prefix)) {
            if (auto folder = userDirsValue(line.substr(prefix.size()))) {
                return folder;
            }
        }
    }
    return std::nullopt;
}

std::vector<fs::path> subfolders(const std::vector<fs::path>& roots, std::string_view name) {
    std::vector<fs::path> folders;
    folders.reserve(roots.size());
    for (const auto& root : roots) {
        folders.push_back(root / name);
    }
    return folders;
}

} // namespace

fs::path Domains::home() {
    if (const char* value = absoluteVariable("HOME")) {
        return value;
    }
    const passwd* entry = ::getpwuid(::getuid());
    // Without an absolute HOME, the password entry of the real user id is used, and "/" when even
    // that is missing.
    return entry != nullptr && entry->pw_dir != nullptr ? fs::path(entry->pw_dir) : fs::path("/");
}

fs::path Domains::configHome() {
    return userFolder("XDG_CONFIG_HOME", ".config");
}
fs::path Domains::cacheHome() {
    return userFolder("XDG_CACHE_HOME", ".cache");
}
fs::path Domains::dataHome() {
    return userFolder("XDG_DATA_HOME", ".local/share");
}
fs::path Domains::stateHome() {
    return userFolder("XDG_STATE_HOME", ".local/state");
}

std::vector<fs::path> Domains::dataDirs() {
    return folderList("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"});
}

std::vector<fs::path> Domains::configDirs() {
    return folderList("XDG_CONFIG_DIRS", {"/etc/xdg"});
}

fs::path Domains::downloads() {
    return userDirsEntry("XDG_DOWNLOAD_DIR").value_or(home() / "Downloads");
}

std::vector<fs::path> Domains::userFolders() {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kFolders = {{
        {"XDG_DESKTOP_DIR", "Desktop"},
        {"XDG_DOCUMENTS_DIR", "Documents"},
        {"XDG_DOWNLOAD_DIR", "Downloads"},
        {"XDG_MUSIC_DIR", "Music"},
        {"XDG_PICTURES_DIR", "Pictures"},
        {"XDG_PUBLICSHARE_DIR", "Public"},
        {"XDG_TEMPLATES_DIR", "Templates"},
        {"XDG_VIDEOS_DIR", "Videos"},
    }};
    std::vector<fs::path> folders;
    for (const auto& [key, usualName] : kFolders) {
        folders.push_back(home() / usualName);
        // The usual name is always listed. The user-dirs.dirs folder follows it only when it
        // differs, so a renamed folder gives two paths for one role.
        if (auto named = userDirsEntry(key); named && *named != folders.back()) {
            folders.push_back(std::move(*named));
        }
    }
    return folders;
}

fs::path Domains::sysroot() {
    if (const char* value = absoluteVariable("TIDEWELL_SYSROOT")) {
        return value;
    }
    return "/";
}

fs::path Domains::system(std::string_view absolutePath) {
    // relative_path() strips the leading slash, so the path joins below the root instead of
    // replacing it, and "/" alone gives the root itself. With TIDEWELL_SYSROOT=/fixture,
    // system("/var/cache") is /fixture/var/cache.
    const fs::path relative = fs::path(absolutePath).relative_path();
    return relative.empty() ? sysroot() : sysroot() / relative;
}

std::vector<fs::path> Domains::folders(Folder folder, Domain domain) {
    const bool user = domain == Domain::User;
    switch (folder) {
    case Folder::Caches:
        return {user ? cacheHome() : system("/var/cache")};
    case Folder::Preferences:
        return {user ? configHome() : system("/etc/xdg")};
    case Folder::Logs:
        return {user ? stateHome() : system("/var/log")};
    case Folder::SavedApplicationState:
        // User-only roles give an empty list for the machine-wide domain, as Downloads and Trash
        // do below.
        return user ? std::vector<fs::path>{home() / ".var/app"} : std::vector<fs::path>{};
    case Folder::ApplicationSupport:
        return {user ? dataHome() : system("/usr/local/share")};
    case Folder::Downloads:
        return user ? std::vector<fs::path>{downloads()} : std::vector<fs::path>{};
    case Folder::Trash:
        return user ? std::vector<fs::path>{dataHome() / "Trash"} : std::vector<fs::path>{};
    case Folder::Applications:
        if (user) {
            // User applications are looked for in two places, the data home's applications folder
            // first.
            return {dataHome() / "applications", home() / "Applications"};
        }
        // Machine-wide, each data dir contributes its applications subfolder, in XDG_DATA_DIRS
        // order.
        return subfolders(dataDirs(), "applications");
    }
    // Reached only by a value outside the enum's listed members.
    return {};
}
