/*
 * Decides which paths the uninstaller must never remove. The constructor gathers the session's
 * folders and the other applications' files into one normalised protected list, once. covers then
 * flags a path when its last name is one of the fixed desktop-wide names, or when some protected
 * path is that path itself or lies inside it.
 */
#include "uninstall/SharedFolders.h"

#include "platform/base/Domains.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Entries the freedesktop specifications and the desktops keep in the base folders (and in
// /etc/xdg, /var/cache, /var/log, /usr/local/share) for every application, in lower case.
constexpr std::array<std::string_view, 62> kDesktopNames = {
    "applications",
    "applications-merged",
    "autostart",
    "backgrounds",
    "color",
    "dbus-1",
    "dconf",
    "desktop-directories",
    "doc",
    "environment.d",
    "flatpak",
    "fontconfig",
    "fonts",
    "gnome-shell",
    "gtk-2.0",
    "gtk-3.0",
    "gtk-4.0",
    "gvfs-metadata",
    "help",
    "icc",
    "icons",
    "info",
    "keyrings",
    "locale",
    "man",
    "menus",
    "mime",
    "mimeapps.list",
    "pipewire",
    "pixmaps",
    "pulse",
    "recently-used.xbel",
    "session",
    "sessions",
    "snap",
    "sounds",
    "systemd",
    "themes",
    "thumbnails",
    "trash",
    "user-dirs.conf",
    "user-dirs.defaults",
    "user-dirs.dirs",
    "user-dirs.locale",
    "wireplumber",
    "xdg-desktop-portal",
    "xsessions",
    "wayland-sessions",
    "kservices5",
    "kservices6",
    "knotifications5",
    "knotifications6",
    "apt",
    "debconf",
    "journal",
    "ldconfig",
    "private",
    "packagekit",
    "app-info",
    "swcatalog",
    "installer",
    "bash-completion",
};

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isDesktopName(std::string_view name) {
    const std::string lower = lowered(name);
    // Only the whole last name is compared, ignoring case: "Autostart" is covered, "autostart-old"
    // is not.
    return std::find(kDesktopNames.begin(), kDesktopNames.end(), lower) != kDesktopNames.end();
}

void addAll(std::vector<fs::path>& to, const std::vector<fs::path>& folders) {
    for (const auto& folder : folders) {
        // Normalising both sides lets isAtOrBelow compare element by element: "a/./b" and "a/b"
        // give the same elements.
        to.push_back(folder.lexically_normal());
    }
}

// True when folder is path or below it.
bool isAtOrBelow(const fs::path& folder, const fs::path& path) {
    const auto [pathEnd, folderAt] =
        std::mismatch(path.begin(), path.end(), folder.begin(), folder.end());
    // Example: path "/home" and folder "/home/u" match on all of path's elements, so the result is
    // true. A path with a trailing separator, such as "/x/y/", ends in an empty element, so it is
    // treated as "/x/y" and holds "/x/y/z".
    return pathEnd == path.end() || (std::next(pathEnd) == path.end() && pathEnd->empty());
}

} // namespace

SharedFolders::SharedFolders(const std::vector<fs::path>& otherFiles) {
    addAll(m_protected,
           {Domains::home(), Domains::configHome(), Domains::cacheHome(), Domains::dataHome(),
            Domains::stateHome(), Domains::home() / ".local", Domains::home() / ".local/bin",
            Domains::home() / ".var/app", Domains::home() / "Applications", Domains::sysroot()});
    addAll(m_protected, Domains::dataDirs());
    addAll(m_protected, Domains::configDirs());
    addAll(m_protected, Domains::userFolders());
    // Other applications' files make every folder above them covered: with
    // "~/.local/share/foo/bar.desktop" in this list, "~/.local/share/foo" is covered.
    addAll(m_protected, otherFiles);
}

bool SharedFolders::covers(const fs::path& path) const {
    // A protected folder above the path does not cover it; only protected paths at or below the
    // path count, so a folder inside the data home stays removable.
    return isDesktopName(path.filename().string()) || holdsProtected(path.lexically_normal());
}

bool SharedFolders::holdsProtected(const fs::path& path) const {
    return std::any_of(m_protected.begin(), m_protected.end(),
                       [&](const fs::path& folder) { return isAtOrBelow(folder, path); });
}
