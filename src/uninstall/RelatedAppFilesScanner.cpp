/*
 * Builds items for listed applications, widgets and plug-ins from their files, and gathers for one
 * item the entries offered with it. These are the item itself with its full size, an AppImage's
 * own files, the user's own launcher program, and entries whose names match the item's name or ID
 * in the preference, cache, log, saved-state and support folders, installers in Downloads, and a
 * Growl ticket. Gathering keeps each path once and skips entries holding any application's file.
 * It unticks entries whose names match another application and user data outside caches and logs.
 * Machine-wide matches are kept only when no package owns them.
 */
#include "uninstall/RelatedAppFilesScanner.h"

#include "common/CommUti.h"
#include "common/Log.h"
#include "platform/apps/OwnerResolver.h"
#include "platform/base/Domains.h"
#include "platform/base/PlatformServices.h"
#include "platform/base/SortedEntries.h"
#include "platform/desktop/DesktopEntryReader.h"
#include "uninstall/EntryProgram.h"
#include "uninstall/RelatedNameRule.h"
#include "uninstall/SharedFolders.h"
#include "uninstall/UserDataRule.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace fs = std::filesystem;

namespace {

using Items = RelatedAppFilesScanner::Items;
using Names = RelatedAppFilesScanner::Names;
using Domain = Domains::Domain;
using Folder = Domains::Folder;

void fillFromDesktopEntry(AppItem& item, const fs::path& path) {
    const auto entry = DesktopEntryReader::read(path);
    // The ID defaults to the file stem and stays that way when the entry cannot be read. A Flatpak
    // ID takes precedence over a snap instance name when both are present.
    item.bundleID = path.stem().string();
    if (!entry) {
        return;
    }
    // Without a Name the item keeps the file name set by getAppItemWithFilePath.
    if (!entry->name.empty()) {
        item.name = entry->name;
    }
    // Leftovers are matched by the untranslated name when the entry has one, else by the shown
    // name.
    item.relatedName = entry->untranslatedName.empty() ? item.name : entry->untranslatedName;
    item.iconName = entry->icon;
    if (!entry->flatpakId.empty()) {
        item.bundleID = entry->flatpakId;
    } else if (!entry->snapInstanceName.empty()) {
        item.bundleID = entry->snapInstanceName;
    }
    item.bundleVersion = entry->appImageVersion;
}

// metadata.json of a GNOME Shell extension or Cinnamon applet ("uuid", "name", "version"),
// or of a Plasma widget (the same under "KPlugin" as "Id", "Name", "Version").
void fillFromMetadata(AppItem& item, const fs::path& folder) {
    std::ifstream file(folder / "metadata.json");
    // Parsing with exceptions off turns a missing or malformed file into a value that is not an
    // object, so the item keeps its defaults.
    const auto json = nlohmann::json::parse(file, nullptr, false);
    if (!json.is_object()) {
        return;
    }
    const auto text = [](const nlohmann::json& object, const char* key) {
        const auto found = object.find(key);
        if (found == object.end()) {
            return std::string();
        }
        // A value that is not a string is stored as its JSON text: a version of 3 becomes "3".
        return found->is_string() ? found->get<std::string>() : found->dump();
    };
    // Plasma metadata is read under KPlugin with capitalised keys; other metadata is read from the
    // top level.
    const nlohmann::json& plugin = json.contains("KPlugin") ? json["KPlugin"] : json;
    const bool plasma = json.contains("KPlugin");
    item.bundleID = text(plugin, plasma ? "Id" : "uuid");
    item.bundleVersion = text(plugin, plasma ? "Version" : "version");
    if (const std::string name = text(plugin, plasma ? "Name" : "name"); !name.empty()) {
        item.name = name;
        item.relatedName = name;
    }
}

RemovalExpectation expectationOf(const fs::path& path) {
    RemovalExpectation expect;
    // Identities of the item and its parent are taken now, at find time, for the remover's last
    // check.
    expect.parent = FileIdentity::ofPath(path.parent_path());
    expect.item = FileIdentity::ofPath(path);
    return expect;
}

std::shared_ptr<AppItem> relatedEntry(const fs::path& path) {
    // A related entry is built as a plug-in with its size measured now, then marked as related,
    // named by its file name, and cleared of ID and version.
    auto entry = RelatedAppFilesScanner::aConstructItem(path.string(), 2);
    entry->kind = AppItem::Kind::RelatedEntry;
    entry->name = path.filename().string();
    entry->bundleID.clear();
    entry->bundleVersion.clear();
    return entry;
}

// Caches and logs are clutter whatever they hold; elsewhere the user's own data is offered
// unticked, so it stays unless the user ticks it.
const std::shared_ptr<AppItem>& offered(const std::shared_ptr<AppItem>& entry, bool clutter) {
    // Clutter is never flagged; any other entry that UserDataRule says holds user data is offered
    // unticked.
    if (!clutter && UserDataRule::holdsUserData(entry->filePath)) {
        entry->holdsUserData = true;
        entry->ticked = false;
    }
    return entry;
}

bool namedBy(const std::string& entry, const std::string& name) {
    // A name that RelatedNameRule calls generic matches nothing.
    return !RelatedNameRule::isGeneric(name) && RelatedNameRule::matches(entry, name);
}

bool belongsTo(const std::string& entry, const Names& names) {
    // An entry belongs to an application when it matches the application's name or its ID.
    return namedBy(entry, names.name) || namedBy(entry, names.id);
}

// Every file of the applications, the item's own first: a folder holding one is not a
// leftover.
std::vector<fs::path> filesOf(const Names& item, const std::vector<Names>& others) {
    std::vector<fs::path> files = item.files;
    for (const auto& other : others) {
        files.insert(files.end(), other.files.begin(), other.files.end());
    }
    return files;
}

// Gathers the matching entries of the folders, each path once.
class Gathering {
public:
    // m_shared is built from m_names, which is declared, and so initialised, before it. m_others
    // is a reference, so the caller's vector must outlive the gathering.
    Gathering(const AppItem& item, const std::vector<Names>& others)
        : m_names(RelatedAppFilesScanner::namesOf(item)), m_others(others),
          m_shared(filesOf(m_names, others)) {}

    void add(const std::shared_ptr<AppItem>& entry) {
        // The first add of a path wins and later ones are dropped, so an entry added early keeps
        // its tick and size.
        if (m_seen.insert(entry->filePath).second) {
            m_items.push_back(entry);
        }
    }

    // AddPathIfExists for one folder and both names.
    void addMatches(const fs::path& folder, bool installersOnly = false) {
        addMatchesFor(folder, m_names, installersOnly);
    }

    void addMatchesFor(const fs::path& folder, const Names& names, bool installersOnly) {
        for (const auto& entry : matchesIn(folder, names, installersOnly)) {
            // Entries found this way are never treated as clutter.
            add(offered(entry, false));
        }
    }

    void addDomains(Folder role) {
        const bool clutter = role == Folder::Caches || role == Folder::Logs;
        // The user's own folders offer every match; machine-wide folders offer only matches no
        // package owns.
        for (const auto& folder : Domains::folders(role, Domain::User)) {
            for (const auto& entry : matchesIn(folder, m_names, false)) {
                add(offered(entry, clutter));
            }
        }
        for (const auto& folder : Domains::folders(role, Domain::Local)) {
            addUnowned(matchesIn(folder, m_names, false), clutter);
        }
    }

    Items take() { return std::move(m_items); }

private:
    Items matchesIn(const fs::path& folder, const Names& names, bool installersOnly) const {
        Items matches;
        for (const auto& dirEntry : sortedEntries(folder)) {
            const std::string entryName = dirEntry.path().filename().string();
            // Skipped: names matching neither the name nor the ID, names that are not installer
            // files when only installers are wanted, and entries that hold a file of an
            // application.
            if (!belongsTo(entryName, names) ||
                (installersOnly && !RelatedNameRule::isInstallerFile(entryName)) ||
                m_shared.covers(dirEntry.path())) {
                continue;
            }
            auto entry = relatedEntry(dirEntry.path());
            // Shared with another application: the user decides.
            entry->ticked = std::none_of(m_others.begin(), m_others.end(), [&](const Names& other) {
                return belongsTo(entryName, other);
            });
            matches.push_back(std::move(entry));
        }
        return matches;
    }

    // A machine-wide entry a package installed belongs to that package (/var/cache/cups is
    // the print server's, whatever an application called "Cups" left), so only unowned ones are
    // offered.
    void addUnowned(const Items& matches, bool clutter) {
        OwnerResolver* resolver = PlatformServices::current().ownerResolver;
        // Without a resolver, machine-wide matches are never offered.
        if (matches.empty() || resolver == nullptr) {
            return;
        }
        std::vector<fs::path> paths;
        for (const auto& entry : matches) {
            paths.emplace_back(entry->filePath);
        }
        const auto owners = resolver->resolve(paths);
        // owners[index] pairs with matches[index]; the loop stops at the shorter of the two.
        for (std::size_t index = 0; index < matches.size() && index < owners.size(); ++index) {
            if (owners[index].kind == PackageOwner::Kind::None) {
                add(offered(matches[index], clutter));
            }
        }
    }

    Names m_names;
    const std::vector<Names>& m_others;
    SharedFolders m_shared;
    std::set<std::string> m_seen;
    Items m_items;
};

void GetGrowlPaths(Gathering& gathering, const std::string& name) {
    if (!name.empty()) {
        // The ticket is matched under the name plus ".growlTicket", with no ID and no files.
        gathering.addMatchesFor(Domains::dataHome() / "Growl/Tickets",
                                {name + ".growlTicket", {}, {}}, false);
    }
}

} // namespace

RelatedAppFilesScanner::Names RelatedAppFilesScanner::namesOf(const AppItem& item) {
    // The names carry the owner's files with the item's own file appended last.
    Names names{item.relatedName, item.bundleID, item.owner.files};
    names.files.emplace_back(item.filePath);
    return names;
}

std::shared_ptr<AppItem> RelatedAppFilesScanner::getAppItemWithFilePath(const std::string& path,
                                                                        int appFlag) {
    auto item = std::make_shared<AppItem>();
    const fs::path file(path);
    item->filePath = path;
    // The clamp maps flags below 0 to Application and above 2 to Plugin, so RelatedEntry is never
    // produced here.
    item->kind = static_cast<AppItem::Kind>(std::clamp(appFlag, 0, 2));
    item->name = file.filename().string();
    item->relatedName = file.stem().string();
    // Desktop entries, AppImages and widget folders fill in more. Plug-ins and other files keep
    // their file name as name and their stem as related name.
    if (file.extension() == ".desktop") {
        fillFromDesktopEntry(*item, file);
    } else if (file.extension() == ".AppImage") {
        // Name and ID are the stem: Tool-1.2.AppImage gives "Tool-1.2".
        item->name = file.stem().string();
        item->bundleID = file.stem().string();
    } else if (item->kind == AppItem::Kind::Widget) {
        fillFromMetadata(*item, file);
    }
    item->found = expectationOf(file);
    return item;
}

std::shared_ptr<AppItem> RelatedAppFilesScanner::constructItem(const std::string& path,
                                                               int appFlag) {
    auto item = getAppItemWithFilePath(path, appFlag);
    // The size stays "0KB" and bIsGetSize stays false, so the size is left to be computed later.
    item->size = "0KB";
    return item;
}

std::shared_ptr<AppItem> RelatedAppFilesScanner::aConstructItem(const std::string& path,
                                                                int appFlag) {
    auto item = getAppItemWithFilePath(path, appFlag);
    // Measures the size now and marks it as computed.
    item->bytes = CommUti::sizeOfFileRef(path);
    item->size = CommUti::convertVolSpace(item->bytes);
    item->bIsGetSize = true;
    return item;
}

std::string RelatedAppFilesScanner::getFileSizeItem(const std::string& path) {
    return CommUti::convertVolSpace(CommUti::sizeOfFileRef(path));
}

std::uint64_t RelatedAppFilesScanner::itemBytes(const AppItem& item) {
    // The package's installed size is used when known. Otherwise the item's own file and each
    // other owned file are summed: 10 KB for the file plus 90 KB for another owned file gives 100
    // KB.
    if (item.owner.installedBytes) {
        return *item.owner.installedBytes;
    }
    std::uint64_t bytes = CommUti::sizeOfFileRef(item.filePath);
    for (const auto& file : item.owner.files) {
        if (file != item.filePath) {
            bytes += CommUti::sizeOfFileRef(file);
        }
    }
    return bytes;
}

RelatedAppFilesScanner::Items
RelatedAppFilesScanner::relatedFilesToApplicationAtPath(const AppItem& item,
                                                        const std::vector<Names>& others) {
    std::error_code error;
    // A missing item is only logged; the scan goes on.
    if (!fs::exists(fs::symlink_status(item.filePath, error))) {
        Log::write(".......");
    }
    Gathering gathering(item, others);
    // A copy of the item goes in first, ticked and with its full size, so its path wins over any
    // entry that matches it later.
    auto self = std::make_shared<AppItem>(item);
    self->bytes = itemBytes(item);
    self->size = CommUti::convertVolSpace(self->bytes);
    self->ticked = true;
    gathering.add(self);
    if (item.owner.kind == PackageOwner::Kind::AppImage) {
        for (const auto& file : item.owner.files) {
            gathering.add(relatedEntry(file));
        }
    }
    if (fs::path(item.filePath).extension() == ".desktop") {
        if (const auto program = EntryProgram::ownProgram(item.filePath)) {
            auto entry = relatedEntry(*program);
            // An integration tool's entry may start the tool's own launcher: the user decides.
            entry->ticked = item.owner.kind != PackageOwner::Kind::AppImage;
            gathering.add(entry);
        }
    }
    // The folders are searched only when both a related name and an ID exist and the ID is not a
    // single space.
    if (!item.relatedName.empty() && !item.bundleID.empty() && item.bundleID != " ") {
        gathering.addDomains(Folder::Preferences);
        gathering.addDomains(Folder::Caches);
        gathering.addDomains(Folder::Logs);
        gathering.addDomains(Folder::SavedApplicationState);
        gathering.addDomains(Folder::ApplicationSupport);
        for (const auto& folder : Domains::folders(Folder::Downloads, Domain::User)) {
            // In Downloads only installer files are offered.
            gathering.addMatches(folder, true);
        }
        GetGrowlPaths(gathering, item.relatedName);
    }
    // Order: the item, the AppImage's files, the program, the domain folders in the order above,
    // Downloads, then the Growl ticket.
    return gathering.take();
}
