/*
 * Holds the uninstaller's rows: for each kind, all its items and its ticked items, plus the shown
 * rows of the current kind, filtered by a lower-case search and ordered by the last sort. Items
 * are shared pointers and are compared by identity. refreshShown rebuilds the shown rows and
 * reapplies the stored sort; ticks are kept apart from the shown rows, so filtering hides ticked
 * items without unticking them.
 */
#include "uninstall/UninstallList.h"

#include "common/CommUti.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

template <typename Less> void sortRows(UninstallList::Items& rows, bool ascending, Less less) {
    // The sort is stable, so rows with equal keys keep their earlier order in both directions;
    // descending swaps the arguments rather than reversing the result.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& left, const auto& right) {
        return ascending ? less(*left, *right) : less(*right, *left);
    });
}

} // namespace

bool UninstallList::matches(const AppItem& item) const {
    // search stores m_search already lowered, so only the name needs lowering here: "Code" is
    // found by "od".
    return m_search.empty() || lowerCase(item.name).find(m_search) != std::string::npos;
}

void UninstallList::append(int kind, const Items& items) {
    auto& list = m_all.at(static_cast<std::size_t>(kind));
    list.insert(list.end(), items.begin(), items.end());
    if (kind != m_appsType) {
        return;
    }
    // New rows of the shown kind go to the end of the shown list, not into their sorted place.
    std::copy_if(items.begin(), items.end(), std::back_inserter(m_showListArr),
                 [this](const Item& item) { return matches(*item); });
}

void UninstallList::replace(int kind, Items items) {
    m_all.at(static_cast<std::size_t>(kind)) = std::move(items);
    m_ticked.at(static_cast<std::size_t>(kind)).clear();
    if (kind == m_appsType) {
        m_showListArr = all(kind);
    }
}

void UninstallList::showKind(int kind) {
    // A kind outside the range is clamped: with kKindCount 3, 5 becomes 2 and -1 becomes 0.
    // Switching kind clears the search but keeps the sort.
    m_appsType = std::clamp(kind, 0, kKindCount - 1);
    m_search.clear();
    refreshShown();
}

void UninstallList::search(const std::string& text) {
    m_search = lowerCase(text);
    refreshShown();
}

void UninstallList::refreshShown() {
    m_showListArr.clear();
    std::copy_if(all(m_appsType).begin(), all(m_appsType).end(), std::back_inserter(m_showListArr),
                 [this](const Item& item) { return matches(*item); });
    if (m_sort) {
        applySort(*m_sort);
    }
}

bool UninstallList::isTicked(const Item& item) const {
    const auto& ticks = ticked(std::clamp(static_cast<int>(item->kind), 0, kKindCount - 1));
    return std::find(ticks.begin(), ticks.end(), item) != ticks.end();
}

void UninstallList::toggle(int row) {
    if (row < 0 || row >= static_cast<int>(m_showListArr.size())) {
        return;
    }
    const Item& item = m_showListArr[static_cast<std::size_t>(row)];
    Items& ticks = currentTicks();
    const auto found = std::find(ticks.begin(), ticks.end(), item);
    if (found != ticks.end()) {
        ticks.erase(found);
    } else {
        ticks.push_back(item);
    }
}

void UninstallList::selectAll() {
    Items& ticks = currentTicks();
    // Only the counts are compared: with 4 shown and 4 ticked the call unticks all; with 2 ticked
    // it ticks exactly the 4 shown and drops ticks on hidden rows.
    if (ticks.size() == m_showListArr.size()) {
        ticks.clear();
    } else {
        ticks = m_showListArr;
    }
}

bool UninstallList::sortBy(SortColumn column) {
    // The direction alternates on every call whatever the column, and the returned flag is the
    // direction just applied.
    const bool ascending = m_isSort;
    m_sort = Sort{column, ascending};
    applySort(*m_sort);
    m_isSort = !m_isSort;
    return ascending;
}

void UninstallList::applySort(const Sort& sort) {
    if (sort.column == SortColumn::Size) {
        sortRows(m_showListArr, sort.ascending, [](const AppItem& left, const AppItem& right) {
            // Each comparison parses both sizes again from their text.
            return CommUti::volSpaceFromString(left.size) < CommUti::volSpaceFromString(right.size);
        });
    } else {
        sortRows(m_showListArr, sort.ascending,
                 [](const AppItem& left, const AppItem& right) { return left.name < right.name; });
    }
}

void UninstallList::removeItems(const Items& items) {
    const auto uninstalled = [&items](const Item& item) {
        return std::find(items.begin(), items.end(), item) != items.end();
    };
    for (int kind = 0; kind < kKindCount; ++kind) {
        std::erase_if(m_all.at(static_cast<std::size_t>(kind)), uninstalled);
        std::erase_if(m_ticked.at(static_cast<std::size_t>(kind)), uninstalled);
    }
    // The rest stays as the user filtered and ordered it.
    refreshShown();
}

std::string UninstallList::headerTitle() const {
    const std::string count = std::to_string(m_showListArr.size());
    return (m_appsType == 0 ? "   Applications(" : "   Items(") + count + ")";
}

UninstallList::Tick UninstallList::headerTick() const {
    const std::size_t ticked = currentTicks().size();
    if (ticked == 0) {
        return Tick::Unsel;
    }
    // Example: 3 shown and 1 ticked gives Halfsel.
    return ticked < m_showListArr.size() ? Tick::Halfsel : Tick::Sel;
}

std::string UninstallList::counterText() const {
    const std::size_t ticked = currentTicks().size();
    const auto counted = [](std::size_t count) {
        return std::to_string(count) + (count == 1 ? " Item" : " Items");
    };
    // Example: nothing ticked with 5 shown gives "Total: 5 Items"; one ticked gives "Selected: 1
    // Item".
    return ticked > 0 ? "Selected: " + counted(ticked) : "Total: " + counted(m_showListArr.size());
}
