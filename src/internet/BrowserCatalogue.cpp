/*
 * Reads the EraserHistory property list into a catalogue and answers from it which installs a
 * browser key has and each install's categories, with their paths resolved. Paths are templates
 * that expand turns into real paths. Where a category lists several templates, choose takes the
 * first that exists on disk. The static helpers need no resource: they find which known keys a
 * display name contains and the rule set of each, and give a category's first tick, subtitle and
 * icon.
 */
#include "internet/BrowserCatalogue.h"

#include "platform/base/Domains.h"
#include "platform/base/ResourceFolder.h"

#include <array>
#include <cstdlib>

namespace {

constexpr std::string_view kSavePassword = "Save Password";

// One entry per known browser: the text looked for in display names and the rule set it uses.
struct KnownBrowser {
    const char* key;
    BrowserCatalogue::Rules rules;
};

// Matching order: the four the screen was made for, then the Chrome family.
constexpr std::array kKnown = {
    KnownBrowser{"Safari", BrowserCatalogue::Rules::Safari},
    KnownBrowser{"Google Chrome", BrowserCatalogue::Rules::Chrome},
    KnownBrowser{"Firefox", BrowserCatalogue::Rules::Firefox},
    KnownBrowser{"Opera", BrowserCatalogue::Rules::Opera},
    KnownBrowser{"Chromium", BrowserCatalogue::Rules::Chrome},
    KnownBrowser{"Brave", BrowserCatalogue::Rules::Chrome},
    KnownBrowser{"Microsoft Edge", BrowserCatalogue::Rules::Chrome},
    KnownBrowser{"Vivaldi", BrowserCatalogue::Rules::Chrome},
};

// symlink_status makes a dangling link count as existing; a path whose status cannot be read
// counts as absent.
bool existsAsIs(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The first template whose path exists, else the first one.
std::optional<std::pair<std::string, std::filesystem::path>> choose(const PlistValue& value) {
    std::vector<std::string> templates;
    // A string is one template, and an array keeps its string items and skips the rest; any other
    // value gives no template, and the category is dropped.
    if (const std::string* one = value.string()) {
        templates.push_back(*one);
    } else if (const PlistValue::Array* many = value.arrayItems()) {
        for (const PlistValue& item : *many) {
            if (const std::string* text = item.string()) {
                templates.push_back(*text);
            }
        }
    }
    if (templates.empty()) {
        return std::nullopt;
    }
    for (const std::string& text : templates) {
        const auto path = BrowserCatalogue::expand(text);
        if (existsAsIs(path)) {
            return std::make_pair(text, path);
        }
    }
    // When no path exists, the first template's path is used, so the category still appears; for
    // ["~/a", "~/b"] with neither present, this gives "~/a" expanded.
    return std::make_pair(templates.front(), BrowserCatalogue::expand(templates.front()));
}

} // namespace

std::optional<BrowserCatalogue> BrowserCatalogue::load() {
    auto root = PlistValue::fromFile(ResourceFolder::dataFile("EraserHistory.plist"));
    // A file that is not a dictionary at its top is treated like a missing one.
    if (!root || !root->isDict()) {
        return std::nullopt;
    }
    return BrowserCatalogue(std::move(*root));
}

std::vector<std::string> BrowserCatalogue::keysInName(std::string_view displayName) {
    std::vector<std::string> keys;
    for (const KnownBrowser& known : kKnown) {
        // Substring match: every key found anywhere in the name is returned, in kKnown's order,
        // not the order in the name.
        if (displayName.find(known.key) != std::string_view::npos) {
            keys.emplace_back(known.key);
        }
    }
    return keys;
}

BrowserCatalogue::Rules BrowserCatalogue::rulesFor(std::string_view key) {
    for (const KnownBrowser& known : kKnown) {
        if (key == known.key) {
            return known.rules;
        }
    }
    // An unknown key gets Rules::None.
    return Rules::None;
}

const PlistValue* BrowserCatalogue::installDict(std::string_view key,
                                                std::string_view install) const {
    const PlistValue* browser = m_root.find(key);
    const PlistValue* dict = browser != nullptr ? browser->find(install) : nullptr;
    // The browser key and the install must both be present and the install must be a dictionary;
    // otherwise this gives nullptr, on which hasInstall and categories rely.
    return dict != nullptr && dict->isDict() ? dict : nullptr;
}

bool BrowserCatalogue::hasInstall(std::string_view key, std::string_view install) const {
    return installDict(key, install) != nullptr;
}

std::vector<BrowserCatalogue::Category>
BrowserCatalogue::categories(std::string_view key, std::string_view install) const {
    std::vector<Category> categories;
    const PlistValue* dict = installDict(key, install);
    if (dict == nullptr) {
        return categories;
    }
    // dictItems is dereferenced without a check, which holds because installDict returns only
    // dictionaries.
    for (const auto& [name, value] : *dict->dictItems()) {
        if (auto chosen = choose(value)) {
            categories.push_back({name, std::move(chosen->first), std::move(chosen->second)});
        }
    }
    return categories;
}

std::filesystem::path BrowserCatalogue::expand(std::string_view templateText) {
    std::string text(templateText);
    if (text.starts_with("~/")) {
        // Only a leading "~/" is expanded: "~/Library/Safari" becomes the home folder joined with
        // "Library/Safari".
        text = (Domains::home() / text.substr(2)).string();
    }
    // Only the first "%@" is replaced; with USER unset it becomes empty, so "/var/%@/x" turns into
    // "/var//x".
    if (const auto at = text.find("%@"); at != std::string::npos) {
        const char* user = std::getenv("USER");
        text.replace(at, 2, user != nullptr ? user : "");
    }
    return text;
}

bool BrowserCatalogue::categoryTickedAtFirst(std::string_view category) {
    // Every other name, unknown ones included, starts ticked.
    return category != kSavePassword;
}

std::string BrowserCatalogue::subtitle(std::string_view category) {
    return category == kSavePassword ? "Typed search terms; saved logins are kept" : "";
}

std::string BrowserCatalogue::iconName(std::string_view category) {
    // "Download History" and "Downloads History" share an icon, so either spelling in the resource
    // finds it; a name not in the table gets an empty string.
    static constexpr std::array<std::pair<const char*, const char*>, 8> kIcons = {{
        {"Browsing History", "icon_history"},
        {"Session", "icon_autofill"},
        {"Caches", "icon_caches"},
        {"Cookies", "icon_cookies"},
        {"Download History", "icon_download"},
        {"Downloads History", "icon_download"},
        {"Save Password", "icon_password"},
        {"Form Values", "icon_tabform"},
    }};
    for (const auto& [name, icon] : kIcons) {
        if (category == name) {
            return icon;
        }
    }
    return {};
}
