/*
 * Finds the Firefox profile folder in use. The profiles.ini text is parsed into sections of
 * trimmed key/value pairs. Install sections are tried first, then Profile sections marked
 * Default=1, and the first path that resolves inside the profiles folder to an existing real
 * folder wins. Without profiles.ini, or when it names none, the folder's entries are scanned for a
 * name ending in ".default".
 */
#include "internet/FirefoxProfile.h"

#include "platform/base/SortedEntries.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Map assignment means a key repeated within a section keeps its last value.
struct Section {
    std::string name;
    std::map<std::string, std::string> values;
};

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    // A line of only blanks has no non-blank character and gives an empty string.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::vector<Section> parseIni(std::string_view text) {
    std::vector<Section> sections;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        line = trimmed(line);
        // The size check makes "[]" a section with an empty name, while a lone "[" is not a
        // section.
        if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
            sections.push_back({line.substr(1, line.size() - 2), {}});
        } else if (const auto equals = line.find('='); !sections.empty() &&
                                                       equals != std::string::npos &&
                                                       line.front() != '#' && line.front() != ';') {
            // Pairs are taken only after the first section; lines starting with # or ; are
            // dropped. An empty line never reaches front(), because find already gave npos and the
            // test stops there.
            sections.back().values[trimmed(line.substr(0, equals))] =
                trimmed(line.substr(equals + 1));
        }
    }
    return sections;
}

std::string valueOf(const Section& section, const std::string& key) {
    const auto found = section.values.find(key);
    // A missing key reads as an empty string, which resolve turns into an empty path.
    return found == section.values.end() ? std::string() : found->second;
}

// A Path value as a folder: absolute as it stands, else below the profiles folder; nothing
// for a value that climbs out with "..".
fs::path resolve(const std::string& value, bool relative, const fs::path& folder) {
    const fs::path path(value);
    if (value.empty()) {
        return {};
    }
    // Any ".." part rejects the value, not only a leading one: "a/../b" gives nothing.
    for (const auto& part : path) {
        if (part == "..") {
            return {};
        }
    }
    if (path.is_absolute()) {
        // When the value is marked relative, an absolute value is refused rather than used as it
        // stands.
        return relative ? fs::path() : path;
    }
    // Example: "abc.default" under /home/u/.mozilla/firefox gives
    // /home/u/.mozilla/firefox/abc.default.
    return folder / path;
}

bool isFolder(const fs::path& path) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder is not accepted. A status error
    // also reads as not a folder.
    return !path.empty() && fs::is_directory(fs::symlink_status(path, error));
}

} // namespace

fs::path FirefoxProfile::fromProfilesIni(std::string_view text, const fs::path& folder) {
    const auto sections = parseIni(text);
    for (const Section& section : sections) {
        if (section.name.starts_with("Install")) {
            const std::string value = valueOf(section, "Default");
            // An Install Default counts as relative exactly when it is not absolute, so both forms
            // pass resolve.
            if (auto path = resolve(value, !fs::path(value).is_absolute(), folder);
                isFolder(path)) {
                return path;
            }
        }
    }
    for (const Section& section : sections) {
        if (section.name.starts_with("Profile") && valueOf(section, "Default") == "1") {
            // A missing IsRelative, or any value but "0", means the Path is relative.
            const bool relative = valueOf(section, "IsRelative") != "0";
            if (auto path = resolve(valueOf(section, "Path"), relative, folder); isFolder(path)) {
                return path;
            }
        }
    }
    return {};
}

fs::path FirefoxProfile::getDefaultWithPath(const fs::path& folder) {
    if (folder.empty()) {
        return {};
    }
    std::ifstream ini(folder / "profiles.ini");
    if (ini) {
        std::ostringstream text;
        text << ini.rdbuf();
        if (auto profile = fromProfilesIni(text.str(), folder); !profile.empty()) {
            return profile;
        }
    }
    // Reached when there is no readable profiles.ini or it names no usable folder.
    fs::path last;
    for (const auto& entry : sortedEntries(folder)) {
        // Only names ending exactly in ".default" match, so "x.default-release" does not. The last
        // match in sortedEntries' order wins.
        if (entry.path().filename().string().ends_with(".default")) {
            last = entry.path();
        }
    }
    return last;
}
