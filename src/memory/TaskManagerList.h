#pragma once

#include "memory/TaskManagerInfo.h"
#include "platform/apps/RunningApplications.h"
#include "platform/desktop/DesktopCatalogue.h"

#include <map>
#include <vector>

// The Memory Manager's list, Qt-free: rows in the order applications were first seen, their
// ticks, the header tick and what a quit takes away.
class TaskManagerList {
public:
    // The header tick: 0 "unsel", 1 "sel", 2 "halfsel".
    enum SelectState { Unsel = 0, Sel = 1, Halfsel = 2 };

    // What one look at the running processes found; taken off the screen's thread.
    struct Snapshot {
        std::vector<RunningApplications::Application> launched;
        std::map<int, TaskManagerFigures> figures;
    };
    static Snapshot take(const DesktopCatalogue& catalogue,
                         RunningApplications::Memo* memo = nullptr);

    const std::vector<TaskManagerInfo>& allApplications() const { return m_rows; }
    SelectState selectAllButSt() const { return m_selectAllButSt; }

    // Applications already listed stay as they are (ticks too), new ones are added at the end
    // (never Tidewell itself), those no longer running leave.
    void merge(const std::vector<RunningApplications::Application>& launched);
    // merge, then annotate.
    void apply(const Snapshot& snapshot);
    // Rows without figures keep what they showed.
    void annotate(const std::map<int, TaskManagerFigures>& figures);
    // Whether the running applications are no longer the ones listed.
    bool differsFrom(const std::vector<RunningApplications::Application>& launched) const;
    void clear();

    void selectListButton(std::size_t row);
    // The header follows the ticks: none (or no rows) unsel, all sel, else halfsel.
    SelectState changeSelectAllButton();
    // From sel, unticks all; otherwise ticks all.
    SelectState setAllSelectOrNoSelect();
    // Removes the ticked rows and answers them, in list order.
    std::vector<TaskManagerInfo> takeTicked();

private:
    std::vector<TaskManagerInfo> m_rows;
    SelectState m_selectAllButSt = Unsel;
};
