/*
 * Keeps the related-files window's ticks: the constructor copies the offered lists and seeds the
 * tick set from each entry's own ticked flag, and after that only the set changes. Ticks are
 * pointers, so an entry shared by two lists is ticked in both, and itemTick, toggleItem and
 * tickedLists all read the set through isTicked.
 */
#include "uninstall/RelatedFilesTicks.h"

#include "common/CommUti.h"

#include <algorithm>

RelatedFilesTicks::RelatedFilesTicks(std::vector<Entries> lists) : m_lists(std::move(lists)) {
    for (const auto& list : m_lists) {
        for (const auto& entry : list) {
            if (entry->ticked) {
                m_ticked.push_back(entry.get());
            }
        }
    }
}

bool RelatedFilesTicks::isTicked(const AppItem& entry) const {
    return std::find(m_ticked.begin(), m_ticked.end(), &entry) != m_ticked.end();
}

// at throws std::out_of_range for an item index past the lists. An empty list counts 0 and so
// reads Unsel.
RelatedFilesTicks::Tick RelatedFilesTicks::itemTick(std::size_t item) const {
    const Entries& list = m_lists.at(item);
    const auto ticked = std::count_if(list.begin(), list.end(),
                                      [this](const Entry& entry) { return isTicked(*entry); });
    if (ticked == 0) {
        return Tick::Unsel;
    }
    return ticked == static_cast<std::ptrdiff_t>(list.size()) ? Tick::Sel : Tick::Halfsel;
}

// Example: three entries with two ticked read Halfsel, so the third is added and the row becomes
// Sel; a second call then erases all three.
void RelatedFilesTicks::toggleItem(std::size_t item) {
    const bool allTicked = itemTick(item) == Tick::Sel;
    for (const auto& entry : m_lists.at(item)) {
        if (allTicked) {
            std::erase(m_ticked, entry.get());
        } else if (!isTicked(*entry)) {
            m_ticked.push_back(entry.get());
        }
    }
}

void RelatedFilesTicks::toggleEntry(const AppItem& entry) {
    if (isTicked(entry)) {
        std::erase(m_ticked, &entry);
    } else {
        m_ticked.push_back(&entry);
    }
}

std::uint64_t RelatedFilesTicks::itemBytes(std::size_t item) const {
    std::uint64_t total = 0;
    for (const auto& entry : m_lists.at(item)) {
        // Every entry counts, ticked or not.
        total += CommUti::volSpaceFromString(entry->size);
    }
    return total;
}

std::vector<RelatedFilesTicks::Entries> RelatedFilesTicks::tickedLists() const {
    std::vector<Entries> lists;
    for (const auto& list : m_lists) {
        Entries ticked;
        std::copy_if(list.begin(), list.end(), std::back_inserter(ticked),
                     [this](const Entry& entry) { return isTicked(*entry); });
        lists.push_back(std::move(ticked));
    }
    return lists;
}

void RelatedFilesTicks::clear() {
    m_lists.clear();
    m_ticked.clear();
}
