#pragma once

#include "common/PlistValue.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The browsers the Internet Cleaner knows and where each keeps its data: the EraserHistory
// resource maps a browser key to its installs ("native", "flatpak", "snap") and each install
// to its categories, each category to a path template or a list of them (the first that
// exists is taken, for data that moved between browser versions).
class BrowserCatalogue {
public:
    // Which measuring and cleaning rules a browser follows.
    enum class Rules { None, Chrome, Firefox, Opera, Safari };

    struct Category {
        std::string name;
        std::string templateText; // the template the path came from
        std::filesystem::path path;
    };

    explicit BrowserCatalogue(PlistValue root) : m_root(std::move(root)) {}
    // The resource beside the program; nothing when it is missing or not a property list.
    static std::optional<BrowserCatalogue> load();

    // The keys a display name asks for, in matching order ("Google Chrome Beta" gives
    // "Google Chrome").
    static std::vector<std::string> keysInName(std::string_view displayName);
    static Rules rulesFor(std::string_view key);
    // Unticked at first: only Safari, whose data needs more care.
    static bool tickedAtFirst(std::string_view key) { return rulesFor(key) != Rules::Safari; }
    // A category of a ticked browser starts ticked, but for "Save Password": its name reads
    // like the saved logins, which no category takes, so the user ticks it knowingly.
    static bool categoryTickedAtFirst(std::string_view category);
    // The line shown under a category's name that says what its clean takes, or nothing.
    static std::string subtitle(std::string_view category);

    bool hasInstall(std::string_view key, std::string_view install) const;
    // The categories of one install, in the resource's order, their paths expanded.
    std::vector<Category> categories(std::string_view key, std::string_view install) const;

    // "~/" is the home folder, "%@" the login name.
    static std::filesystem::path expand(std::string_view templateText);
    static std::string iconName(std::string_view category);

private:
    const PlistValue* installDict(std::string_view key, std::string_view install) const;
    PlistValue m_root;
};
