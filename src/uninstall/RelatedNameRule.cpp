/*
 * Matches folder entries to an application name by a comparison that ignores case and blanks, and
 * flags desktop-wide words and installer file names. Each function lowers its input first, so
 * callers may pass text as found on disk.
 */
#include "uninstall/RelatedNameRule.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr std::size_t kShortestPrefix = 3;

std::string lowered(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char keeps bytes above 127 a valid argument to std::tolower.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string withoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

bool isSeparator(char c) {
    return c == '.' || c == '-' || c == '_' || c == ' ';
}

bool beginsWithWord(const std::string& entry, const std::string& name) {
    // The entry must be strictly longer than the name, so an entry equal to the name is decided by
    // matches before this is reached.
    return entry.size() > name.size() && entry.starts_with(name) && isSeparator(entry[name.size()]);
}

} // namespace

bool RelatedNameRule::matches(std::string_view entry, std::string_view name) {
    const std::string lowerEntry = lowered(entry);
    const std::string lowerName = lowered(name);
    const std::string bareName = withoutBlanks(lowerName);
    if (bareName.empty()) {
        return false;
    }
    // Blanks are stripped from both sides, so the entry "texteditor" is the name "Text Editor".
    if (withoutBlanks(lowerEntry) == bareName) {
        return true;
    }
    // Example: the name "Go" matches the entry "go" but not "go.conf".
    if (bareName.size() < kShortestPrefix) {
        return false;
    }
    // Both the spaced and the bare name are tried: for "Text Editor", "texteditor.conf" fails on
    // "text editor" but matches "texteditor" followed by ".". "Musicbox" never matches "Music",
    // because "b" is no separator.
    return beginsWithWord(lowerEntry, lowerName) || beginsWithWord(lowerEntry, bareName);
}

bool RelatedNameRule::isGeneric(std::string_view name) {
    static constexpr std::array<std::string_view, 44> kWords = {
        "applications", "apps",          "autostart", "backgrounds", "cache",   "calculator",
        "config",       "configuration", "data",      "desktop",     "display", "extensions",
        "files",        "fonts",         "help",      "home",        "icons",   "keyboard",
        "keyrings",     "local",         "menus",     "mouse",       "network", "passwords",
        "power",        "printers",      "session",   "settings",    "share",   "sharing",
        "software",     "sounds",        "system",    "terminal",    "themes",  "thumbnails",
        "tools",        "trash",         "update",    "updates",     "users",   "utilities",
        "preferences",  "documents",
    };
    const std::string bare = withoutBlanks(lowered(name));
    return std::find(kWords.begin(), kWords.end(), bare) != kWords.end();
}

bool RelatedNameRule::isInstallerFile(std::string_view entry) {
    static constexpr std::array<std::string_view, 7> kInstallers = {
        ".deb", ".rpm", ".appimage", ".flatpak", ".flatpakref", ".snap", ".run"};
    const std::string lower = lowered(entry);
    return std::any_of(kInstallers.begin(), kInstallers.end(),
                       [&](std::string_view suffix) { return lower.ends_with(suffix); });
}
