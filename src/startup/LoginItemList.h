#pragma once

#include "platform/desktop/AutostartEntry.h"
#include "startup/StartupItem.h"

#include <optional>
#include <string>
#include <vector>

// The screen's mirror of the autostart entries, an item being what an entry starts. It changes only
// from a fresh listing: a shorter listing drops the items no longer listed; any other adds the new
// ones at the end and takes the hidden flag of those already there. So an addition and a removal
// reported together (equal counts) keep the removed item until a later, shorter listing. An entry
// whose program is gone is listed too, so that it can be removed.
class LoginItemList {
public:
    static StartupItem constructLoginItem(const AutostartEntry& entry, bool hide);

    // listed: the entries as listed now; nothing when the listing failed.
    void update(const std::optional<std::vector<AutostartEntry>>& listed);

    const std::vector<StartupItem>& allItems() const { return m_allItems; }
    // The listed item starting path, or null.
    const StartupItem* find(const std::string& path) const;

private:
    std::vector<StartupItem> m_allItems;
};
