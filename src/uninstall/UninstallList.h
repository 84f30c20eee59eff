#pragma once

#include "uninstall/AppItem.h"
#include "uninstall/TickState.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The Uninstaller list: per kind the items found and the ticked ones, the rows shown (the
// shown kind's items, or those whose name holds the search text), sorting, the header box
// and the counters. Items are compared by identity. Kinds: 0 applications, 1 widgets,
// 2 plug-ins. Used on one thread.
class UninstallList {
public:
    using Item = std::shared_ptr<AppItem>;
    using Items = std::vector<Item>;
    static constexpr int kKindCount = 3;

    using Tick = TickState;
    enum class SortColumn { Name, Size };

    // Adds found items; rows passing the search are shown at once when their kind is shown.
    void append(int kind, const Items& items);
    // A fresh walk of a kind: its items and ticks replaced, all of them shown.
    void replace(int kind, Items items);
    // Shows a kind whole; a search text is not carried over.
    void showKind(int kind);
    // Shows the kind's items whose name contains text, ignoring case; all for an empty text.
    void search(const std::string& text);

    // Ticks or unticks a shown row.
    void toggle(int row);
    // The header box: clears every tick when all rows are ticked, else ticks exactly the rows.
    void selectAll();
    // Sorts the shown rows, ascending or descending by turns; answers whether it ascended.
    bool sortBy(SortColumn column);
    // Drops uninstalled items from their kind and its ticks, and shows the kind whole.
    void removeItems(const Items& items);

    int appsType() const { return m_appsType; }
    const Items& shown() const { return m_showListArr; }
    const Items& all(int kind) const { return m_all.at(static_cast<std::size_t>(kind)); }
    // The ticked items of a kind, in the order ticked.
    const Items& ticked(int kind) const { return m_ticked.at(static_cast<std::size_t>(kind)); }
    bool isTicked(const Item& item) const;

    // "   Applications(N)" or "   Items(N)" with the rows shown.
    std::string headerTitle() const;
    Tick headerTick() const;
    // "Selected: N Items", or "Total: N Items" when nothing is ticked ("1 Item" for one).
    std::string counterText() const;
    bool canUninstall() const { return !currentTicks().empty(); }

private:
    Items& currentTicks() { return m_ticked.at(static_cast<std::size_t>(m_appsType)); }
    const Items& currentTicks() const { return m_ticked.at(static_cast<std::size_t>(m_appsType)); }
    bool matches(const AppItem& item) const;
    struct Sort {
        SortColumn column;
        bool ascending;
    };
    void applySort(const Sort& sort);
    // The shown rows again from the current kind, search and last sort.
    void refreshShown();

    std::array<Items, kKindCount> m_all;
    std::array<Items, kKindCount> m_ticked;
    Items m_showListArr;
    std::string m_search;
    int m_appsType = 0;
    bool m_isSort = false;
    std::optional<Sort> m_sort;
};
