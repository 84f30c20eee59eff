#pragma once

#include "common/RemovalSummary.h"
#include "shredder/ShredItem.h"

#include <cstddef>
#include <string>
#include <vector>

// The File Shredder's list of chosen items with their ticks, Qt-free: the adding rules, the
// header tick, the engine's item list and what a run leaves behind.
class ShredList {
public:
    static constexpr RemovalSummary::Wording kEndWording{"Erasing completed", "Erasing incomplete",
                                                         "item", "items", "Erasing stopped"};

    // The header tick: 0 "unsel" (empty or nothing ticked), 1 "halfsel", 2 "sel".
    enum SelectState { Unselected = 0, HalfSelected = 1, Selected = 2 };

    // Adds the paths in order, ticked. "/" ends the whole choice (it and every path after it
    // are dropped); a path already listed is skipped. False when "/" ended it.
    bool addPaths(const std::vector<std::string>& paths);
    // The item for one path: its name, whether it is a folder (links followed), its size and
    // type.
    static ShredItem addFileToArr(const std::string& path);
    // Appends a prepared row.
    void append(ShredItem item) { m_valueArr.push_back(std::move(item)); }

    const std::vector<ShredItem>& valueArr() const { return m_valueArr; }
    bool empty() const { return m_valueArr.empty(); }
    void clear() { m_valueArr.clear(); }

    SelectState aSelectAllState() const;
    // A row's tick toggles.
    void selectListButton(std::size_t row);
    // The header was clicked: all ticked unticks all, otherwise ticks all.
    void setAllSelectOrNoSelect();

    // What the engine erases for the ticked rows, in list order, each folder expanded. It
    // walks the chosen folders, so it belongs on a worker thread.
    static std::vector<ShredItem> engineList(const std::vector<ShredItem>& rows);

    // The end of a run over planned (the engine's list): each ticked row that the engine
    // erased completely and whose item is gone leaves the list as "Erased"; any other is
    // "Failed", with the first reason the engine gave inside it, and stays, ticked, for
    // another try. Answers the ticked rows with their results; summary gets what was freed
    // and why each item stayed.
    std::vector<ShredItem> finishRun(const std::vector<ShredItem>& planned,
                                     const std::vector<ShredItem>& results, bool cancelled,
                                     RemovalSummary& summary);

    // Why an item is still there after its run: "PATH: read-only file system", "PATH:
    // permission denied", or "PATH: could not be erased".
    static std::string stayedReason(const std::string& path);

private:
    std::vector<ShredItem> m_valueArr;
};
