/*
 * Lists the items of one kind by walking the kind's folders in order with a single inventory. The
 * seen-ID and seen-file sets therefore carry from each folder into the next, and the earliest
 * folder wins. walk gathers candidate paths, drops hidden desktop entries, asks the platform's
 * owner resolver about all of them in one call, builds an item per path, and keeps only items
 * whose file, ID and owned files are new. Once a stop is requested every later walk answers
 * nothing, so listAll returns only what the folders finished before it held.
 */
#include "uninstall/AppInventory.h"

#include "platform/apps/OwnerResolver.h"
#include "platform/base/PlatformServices.h"
#include "platform/base/SortedEntries.h"
#include "platform/desktop/DesktopEntryReader.h"
#include "uninstall/UninstallFolderLists.h"

#include <algorithm>
#include <array>

namespace fs = std::filesystem;

namespace {

bool isRealFolder(const fs::directory_entry& entry) {
    std::error_code error;
    // is_directory follows links, so the symlink test is what keeps out links to folders. An error
    // reads as false.
    return entry.is_directory(error) && !entry.is_symlink(error);
}

bool endsWith(const fs::path& path, std::string_view extension) {
    // A case-sensitive match on the file name: "Tool.desktop" passes, "Tool.DESKTOP" does not.
    return path.filename().string().ends_with(extension);
}

} // namespace

bool AppInventory::isDesktopCore(const std::string& id) {
    static constexpr std::array<std::string_view, 16> kCore = {"org.gnome.Shell",
                                                               "org.gnome.Settings",
                                                               "gnome-control-center",
                                                               "org.gnome.Nautilus",
                                                               "nautilus",
                                                               "org.kde.plasmashell",
                                                               "systemsettings",
                                                               "org.kde.systemsettings",
                                                               "org.kde.dolphin",
                                                               "cinnamon",
                                                               "cinnamon-settings",
                                                               "nemo",
                                                               "xfce4-panel",
                                                               "xfce4-settings-manager",
                                                               "thunar",
                                                               "org.gnome.Shell.Extensions"};
    // An exact match in the list, or any ID under the "org.gnome.Shell." prefix.
    return std::find(kCore.begin(), kCore.end(), id) != kCore.end() ||
           id.starts_with("org.gnome.Shell.");
}

std::vector<std::string> AppInventory::folders(int appFlag) {
    switch (appFlag) {
    // Any flag other than 0 or 1 falls through to the plug-in folders.
    case 0:
        return UninstallFolderLists::applicationPaths();
    case 1:
        return UninstallFolderLists::widgetPaths();
    default:
        return UninstallFolderLists::pluginPaths();
    }
}

void AppInventory::collectApplications(const fs::path& folder, std::vector<fs::path>& found,
                                       const std::stop_token& stop) {
    std::error_code error;
    for (const auto& entry : sortedEntries(folder)) {
        if (stop.stop_requested()) {
            return;
        }
        const bool file = entry.is_regular_file(error);
        if (file && (endsWith(entry.path(), ".desktop") || endsWith(entry.path(), ".AppImage"))) {
            found.push_back(entry.path());
        } else if (isRealFolder(entry)) {
            // A folder is walked whatever its name (Tool.DESKTOP too); links to folders are
            // not, so a link back up cannot loop.
            collectApplications(entry.path(), found, stop);
        }
    }
}

void AppInventory::collectEntries(const fs::path& folder, std::vector<fs::path>& found) const {
    for (const auto& entry : sortedEntries(folder)) {
        // For plug-ins every entry is kept, files included; for widgets only real folders are
        // kept.
        if (m_appFlag == 2 || isRealFolder(entry)) {
            found.push_back(entry.path());
        }
    }
}

bool AppInventory::isShown(const fs::path& path) {
    if (path.extension() != ".desktop") {
        return true;
    }
    const auto entry = DesktopEntryReader::read(path);
    // Unreadable entries and entries of another type are dropped without recording their ID.
    if (!entry || entry->type != "Application") {
        return false;
    }
    if (entry->hidden || entry->noDisplay || !entry->isShownIn(m_desktops)) {
        // Hides the same ID in the folders that come later as well.
        m_seenIds.insert(path.stem().string());
        return false;
    }
    return true;
}

bool AppInventory::isNew(const AppItem& item) {
    // A known file short-circuits before anything is recorded. Otherwise a non-empty ID is
    // inserted, and the insert failing means the ID was already listed. An empty ID skips the ID
    // test.
    if (m_seenFiles.contains(item.filePath) ||
        (!item.bundleID.empty() && !m_seenIds.insert(item.bundleID).second)) {
        return false;
    }
    // The stem is recorded as well. An item from foo.desktop carrying the Flatpak ID org.x.Foo
    // thus also blocks a later foo.desktop whose ID falls back to "foo".
    m_seenIds.insert(fs::path(item.filePath).stem().string());
    for (const auto& file : item.owner.files) {
        m_seenFiles.insert(file.string());
    }
    return true;
}

AppInventory::Items AppInventory::walk(const std::string& folder, const std::stop_token& stop) {
    std::vector<fs::path> found;
    if (m_appFlag == 0) {
        collectApplications(folder, found, stop);
    } else {
        collectEntries(folder, found);
    }
    std::erase_if(found, [this](const fs::path& path) { return !isShown(path); });
    // Nothing in this folder survives the filter, or the walk was stopped part-way.
    if (found.empty() || stop.stop_requested()) {
        return {};
    }
    OwnerResolver* resolver = PlatformServices::current().ownerResolver;
    std::vector<PackageOwner> owners =
        resolver != nullptr ? resolver->resolve(found) : std::vector<PackageOwner>(found.size());
    Items items;
    for (std::size_t index = 0; index < found.size(); ++index) {
        auto item = RelatedAppFilesScanner::constructItem(found[index].string(), m_appFlag);
        item->owner = std::move(owners[index]);
        if (!item->owner.version.empty()) {
            item->bundleVersion = item->owner.version;
        }
        // A system item is an essential package or a desktop core ID.
        item->isSystemApp = item->owner.essential || isDesktopCore(item->bundleID);
        item->isSystemAppStr = item->isSystemApp ? "YES" : "NO";
        // isNew runs first, so a system application's IDs and files are still recorded and hide
        // its duplicates in later folders, even though only applications (flag 0) drop system
        // items.
        if (isNew(*item) && !(m_appFlag == 0 && item->isSystemApp)) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

AppInventory::Items AppInventory::listAll(int appFlag, const std::stop_token& stop) {
    AppInventory inventory(appFlag);
    Items all;
    for (const auto& folder : folders(appFlag)) {
        auto items = inventory.walk(folder, stop);
        all.insert(all.end(), items.begin(), items.end());
    }
    return all;
}
