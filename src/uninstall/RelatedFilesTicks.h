#pragma once

#include "uninstall/AppItem.h"
#include "uninstall/TickState.h"

#include <cstdint>
#include <memory>
#include <vector>

// The ticks of the related-files window: one list per chosen item (its own entry first,
// then its related entries) and the entries ticked, compared by identity. Entries start
// ticked as they were offered, so one another application shares starts unticked.
class RelatedFilesTicks {
public:
    using Entry = std::shared_ptr<AppItem>;
    using Entries = std::vector<Entry>;
    using Tick = TickState;

    explicit RelatedFilesTicks(std::vector<Entries> lists = {});

    const std::vector<Entries>& lists() const { return m_lists; }
    bool isTicked(const AppItem& entry) const;
    // All of the item's entries ticked, some, or none.
    Tick itemTick(std::size_t item) const;
    // An item row: unticks all its entries when all are ticked, else ticks the rest.
    void toggleItem(std::size_t item);
    void toggleEntry(const AppItem& entry);
    bool anyTicked() const { return !m_ticked.empty(); }
    // The total of the item's entries, each read back from its size text.
    std::uint64_t itemBytes(std::size_t item) const;
    // Per item its ticked entries, in list order.
    std::vector<Entries> tickedLists() const;
    // Forgets lists and ticks.
    void clear();

private:
    std::vector<Entries> m_lists;
    std::vector<const AppItem*> m_ticked; // in the order ticked
};
