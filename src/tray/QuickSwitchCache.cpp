/*
 * Saves and restores the eight switch states as a property list in the user's cache folder. Each
 * switch gets a dictionary keyed by its command-line name, holding available and on booleans. load
 * accepts the file only when every switch has an entry, so a partial file is treated as no cache.
 */
#include "tray/QuickSwitchCache.h"

#include "common/PlistValue.h"
#include "platform/base/Domains.h"
#include "tray/QuickActions.h"

#include <string>

std::filesystem::path QuickSwitchCache::path() {
    return Domains::cacheHome() / "tidewell" / "quick-switches.plist";
}

std::optional<std::vector<QuickSwitchState>> QuickSwitchCache::load() {
    const std::optional<PlistValue> file = PlistValue::fromFile(path());
    if (!file) {
        return std::nullopt;
    }
    std::vector<QuickSwitchState> states;
    for (const QuickSwitchId id : QuickActions::all()) {
        const PlistValue* entry = file->find(QuickActions::name(id));
        // One missing or malformed entry rejects the whole file rather than showing defaults for
        // some switches.
        if (entry == nullptr || !entry->isDict()) {
            return std::nullopt;
        }
        const PlistValue* available = entry->find("available");
        const PlistValue* on = entry->find("on");
        // A missing available or on key reads as false.
        states.push_back(
            {id, available != nullptr && available->toBool(), on != nullptr && on->toBool()});
    }
    return states;
}

bool QuickSwitchCache::store(const std::vector<QuickSwitchState>& states) {
    PlistValue file = PlistValue::dict();
    for (const QuickSwitchState& state : states) {
        PlistValue entry = PlistValue::dict();
        entry.set("available", state.available);
        entry.set("on", state.on);
        file.set(QuickActions::name(state.id), std::move(entry));
    }
    std::error_code error;
    // The error from creating the folder is not checked; only the write's result is returned.
    std::filesystem::create_directories(path().parent_path(), error);
    return file.writeXml(path());
}
