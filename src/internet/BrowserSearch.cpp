/*
 * Finds the installed browsers and builds their rows. It gathers desktop entries from the
 * application folders in a fixed order, lets the first entry of each ID win, and adds one browser
 * row for each catalogue key and install kind the entry's name matches. getSubArrWithKey then
 * gives each row its category rows, measured through BrowserDataRules, and works out the row's
 * tick and profile from them. getBrowserArr runs both steps and can be stopped between browsers.
 */
#include "internet/BrowserSearch.h"

#include "internet/BrowserDataRules.h"
#include "internet/BrowserTicks.h"
#include "internet/FirefoxProfile.h"
#include "platform/base/Domains.h"
#include "platform/desktop/DesktopEntryReader.h"

#include <algorithm>
#include <set>

namespace fs = std::filesystem;

namespace {

// One desktop entry found on disk: its ID, its file, and the application folder it was found
// under, which installOf needs.
struct EntryFile {
    std::string id;
    fs::path file;
    fs::path folder;
};

// Desktop entries below a folder with their IDs (sub-folders joined with "-"), in name order.
void collectEntries(const fs::path& folder, std::vector<EntryFile>& entries) {
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".desktop" && it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    // Sorting keeps the order of the rows, and which entry wins a duplicate ID inside one folder,
    // the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // The ID is the path below the folder without its extension, so folder/kde4/foo.desktop
        // gives "kde4-foo", and the same program in two folders gets the same ID.
        std::string id = file.lexically_relative(folder).replace_extension().string();
        std::replace(id.begin(), id.end(), '/', '-');
        entries.push_back({id, file, folder});
    }
}

std::string installOf(const DesktopEntry& entry, const fs::path& folder) {
    // A field in the entry decides first; the folder decides only when the entry has no such
    // field.
    if (!entry.flatpakId.empty() || folder.string().ends_with("/exports/share/applications")) {
        return "flatpak";
    }
    if (!entry.snapInstanceName.empty() ||
        folder == Domains::system("/var/lib/snapd/desktop/applications")) {
        return "snap";
    }
    return "native";
}

std::string snapNameOf(const DesktopEntry& entry) {
    if (!entry.snapInstanceName.empty()) {
        return entry.snapInstanceName;
    }
    // Without an instance name, the part of the file name before the first underscore is used, so
    // "firefox_firefox.desktop" gives "firefox". A name with no underscore is kept whole.
    const std::string stem = entry.file.stem().string();
    return stem.substr(0, stem.find('_'));
}

// Where the row's data lives, for the command line: the Firefox profile in use, else the
// folder holding the history database.
fs::path profileOf(const BrowserRow& browser) {
    for (const auto& category : browser.chrArr) {
        if (category->name != "Browsing History") {
            continue;
        }
        if (BrowserCatalogue::rulesFor(browser.key) == BrowserCatalogue::Rules::Firefox) {
            return FirefoxProfile::getDefaultWithPath(category->path);
        }
        return category->path.parent_path();
    }
    return {};
}

} // namespace

std::vector<fs::path> BrowserSearch::applicationPaths() {
    std::vector<fs::path> folders;
    // Order matters: installedBrowsers keeps the first entry of each ID, so user folders hide
    // local ones, and local ones hide flatpak and snap exports.
    for (const auto domain : {Domains::Domain::User, Domains::Domain::Local}) {
        for (const auto& folder : Domains::folders(Domains::Folder::Applications, domain)) {
            folders.push_back(folder);
        }
    }
    folders.push_back(Domains::dataHome() / "flatpak/exports/share/applications");
    folders.push_back(Domains::system("/var/lib/flatpak/exports/share/applications"));
    folders.push_back(Domains::system("/var/lib/snapd/desktop/applications"));
    // Removes duplicates but keeps each folder's first place, because the order decides which
    // entry of an ID wins.
    std::vector<fs::path> unique;
    for (auto& folder : folders) {
        if (std::find(unique.begin(), unique.end(), folder) == unique.end()) {
            unique.push_back(std::move(folder));
        }
    }
    return unique;
}

BrowserRows BrowserSearch::installedBrowsers(const BrowserCatalogue& catalogue) {
    std::vector<EntryFile> entries;
    for (const fs::path& folder : applicationPaths()) {
        collectEntries(folder, entries);
    }
    BrowserRows rows;
    std::set<std::string> seenIds;
    std::set<std::pair<std::string, std::string>> seenInstalls;
    for (const EntryFile& file : entries) {
        // The first folder's entry of an ID hides the others, a hidden one included.
        if (!seenIds.insert(file.id).second) {
            continue;
        }
        const auto entry = DesktopEntryReader::read(file.file);
        if (!entry || entry->hidden || entry->type != "Application") {
            continue;
        }
        const std::string install = installOf(*entry, file.folder);
        // One entry's name can match several keys, and each match gets its own row.
        for (const std::string& key : BrowserCatalogue::keysInName(entry->name)) {
            if (!catalogue.hasInstall(key, install) ||
                !seenInstalls.insert({key, install}).second) {
                continue;
            }
            auto row = std::make_shared<BrowserRow>();
            row->name = entry->name;
            row->key = key;
            row->install = install;
            row->desktopId = file.id;
            row->program = entry->program();
            row->snapName = install == "snap" ? snapNameOf(*entry) : std::string();
            row->iconName = entry->icon;
            // A browser row starts ticked only if the catalogue ticks its key. Its categories are
            // added later.
            row->isSelect = BrowserCatalogue::tickedAtFirst(key) ? 1 : 0;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

void BrowserSearch::getSubArrWithKey(const BrowserCatalogue& catalogue, BrowserRow& browser) {
    const auto rules = BrowserCatalogue::rulesFor(browser.key);
    // Cleared first so that calling this again rebuilds the categories instead of adding copies.
    browser.chrArr.clear();
    for (auto& found : catalogue.categories(browser.key, browser.install)) {
        auto category = std::make_shared<BrowserRow>();
        category->parObj = &browser;
        category->name = std::move(found.name);
        category->urlStr = std::move(found.templateText);
        category->path = std::move(found.path);
        category->iconName = BrowserCatalogue::iconName(category->name);
        category->isSelect =
            browser.isSelect != 0 && BrowserCatalogue::categoryTickedAtFirst(category->name) ? 1
                                                                                             : 0;
        BrowserDataRules::measure(*category, rules);
        browser.chrArr.push_back(std::move(category));
    }
    if (browser.isSelect != 0 && !browser.chrArr.empty()) {
        // A ticked browser takes its state from its categories and can become 2 when only some of
        // them are ticked.
        browser.isSelect = BrowserTicks::stateOf(browser);
    }
    browser.profile = profileOf(browser);
}

BrowserRows BrowserSearch::getBrowserArr(const BrowserCatalogue& catalogue,
                                         const std::stop_token& stop) {
    BrowserRows rows = installedBrowsers(catalogue);
    for (const auto& row : rows) {
        // Rows after the stop are still returned, but without categories or sizes.
        if (stop.stop_requested()) {
            break;
        }
        getSubArrWithKey(catalogue, *row);
    }
    return rows;
}
