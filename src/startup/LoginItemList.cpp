/*
 * Turns autostart entries into StartupItems and keeps m_allItems in step with each fresh listing.
 * constructLoginItem derives every field from one entry; update either drops items or merges in
 * the listing's entries, matching items by what they start together with their entry's file stem.
 * find returns the first item with a given path.
 */
#include "startup/LoginItemList.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Keeps a lone "/", so "/opt/tools//" becomes "/opt/tools" and "/" stays "/".
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Gives 0 when statx fails, for instance on a missing target.
std::int64_t creationTime(const std::string& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BTIME | STATX_MTIME, &info) !=
        0) {
        return 0;
    }
    // File systems that keep no birth time answer the last change of the contents.
    return (info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
}

// Items are told apart by their entry's ID as well as by what they start: every Flatpak app
// starts /usr/bin/flatpak, and two such entries are two items.
bool sameItem(const StartupItem& left, const StartupItem& right) {
    return left.path == right.path && left.bundleID == right.bundleID;
}

} // namespace

// The name falls back from the entry's own name to the target's last component, then to the entry
// file's stem; "/opt/tools/" gives "tools". A trailing slash marks a folder, which gets no type
// and the folder image; "run.sh" gives the type "sh". path keeps the slash, bare drops it.
StartupItem LoginItemList::constructLoginItem(const AutostartEntry& entry, bool hide) {
    StartupItem item;
    const fs::path bare = withoutTrailingSlash(entry.target);
    const bool folder = entry.target.ends_with('/');
    item.path = entry.target;
    item.name = !entry.name.empty()        ? entry.name
                : !bare.filename().empty() ? bare.filename().string()
                                           : entry.entry.stem().string();
    item.command = entry.command;
    item.missing = entry.missing;
    item.subName = folder ? std::string() : bare.extension().string();
    if (!item.subName.empty()) {
        item.subName.erase(0, 1);
    }
    item.image = folder ? "folder" : entry.iconName;
    item.bIsSelected = hide;
    // The entry file's stem, "app.desktop" giving "app"; sameItem uses it to tell apart entries
    // that start the same program.
    item.bundleID = entry.entry.stem().string();
    item.isSystemApp = entry.system;
    item.date = creationTime(entry.target);
    item.entry = entry.entry.string();
    item.found = entry.found;
    item.otherDesktop = entry.otherDesktop;
    return item;
}

// The pointer is into m_allItems and stays valid only until the next update changes the vector.
const StartupItem* LoginItemList::find(const std::string& path) const {
    const auto found = std::find_if(m_allItems.begin(), m_allItems.end(),
                                    [&path](const auto& item) { return item.path == path; });
    return found == m_allItems.end() ? nullptr : &*found;
}

void LoginItemList::update(const std::optional<std::vector<AutostartEntry>>& listed) {
    // A failed listing is treated as an empty one.
    const std::vector<AutostartEntry> remaining = listed.value_or(std::vector<AutostartEntry>{});
    if (remaining.size() < m_allItems.size()) {
        std::erase_if(m_allItems, [&remaining](const StartupItem& item) {
            return std::none_of(remaining.begin(), remaining.end(), [&item](const auto& entry) {
                // Each entry is rebuilt into an item for every comparison, since sameItem compares
                // built items.
                return sameItem(constructLoginItem(entry, entry.hidden), item);
            });
        });
        return;
    }
    for (const auto& entry : remaining) {
        StartupItem item = constructLoginItem(entry, entry.hidden);
        const auto listedItem =
            std::find_if(m_allItems.begin(), m_allItems.end(),
                         [&item](const auto& each) { return sameItem(each, item); });
        if (listedItem != m_allItems.end()) {
            // Only these fields are refreshed; name, type, image and date keep the values from
            // when the item was first listed.
            listedItem->bIsSelected = item.bIsSelected;
            listedItem->missing = item.missing;
            listedItem->command = item.command;
            // Hiding rewrites the entry (or writes a user's copy): remove what is there now.
            listedItem->entry = item.entry;
            listedItem->found = item.found;
        } else {
            m_allItems.push_back(std::move(item));
        }
    }
}
