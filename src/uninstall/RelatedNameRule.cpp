#include "uninstall/RelatedNameRule.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr std::size_t kShortestPrefix = 3;

std::string lowered(std::string_view text) {
    std::string out(text);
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
    if (withoutBlanks(lowerEntry) == bareName) {
        return true;
    }
    if (bareName.size() < kShortestPrefix) {
        return false;
    }
    return beginsWithWord(lowerEntry, lowerName) || beginsWithWord(lowerEntry, bareName);
}

bool RelatedNameRule::isInstallerFile(std::string_view entry) {
    static constexpr std::array<std::string_view, 7> kInstallers = {
        ".deb", ".rpm", ".appimage", ".flatpak", ".flatpakref", ".snap", ".run"};
    const std::string lower = lowered(entry);
    return std::any_of(kInstallers.begin(), kInstallers.end(),
                       [&](std::string_view suffix) { return lower.ends_with(suffix); });
}
