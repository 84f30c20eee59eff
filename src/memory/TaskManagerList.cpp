/*
 * Keeps the Memory Manager's rows and their ticks without any Qt. take gathers a Snapshot of the
 * running applications and their figures and touches no member, so it can run off the screen's
 * thread; apply then merges the snapshot's applications into m_rows and writes the figures into
 * them. The merge must come first so that newly added rows are measured too. Rows are matched by
 * PID together with start ticks, so a reused PID is a new row. Each change to the ticks ends in
 * changeSelectAllButton, which keeps m_selectAllButSt in step.
 */
#include "memory/TaskManagerList.h"

#include <algorithm>
#include <set>

namespace {

// Start ticks tell apart two processes that had the same PID at different times.
bool isSame(const TaskManagerInfo& row, const RunningApplications::Application& application) {
    return row.pID == application.pid && row.startTicks == application.startTicks;
}

} // namespace

TaskManagerList::Snapshot TaskManagerList::take(const DesktopCatalogue& catalogue,
                                                RunningApplications::Memo* memo) {
    Snapshot snapshot;
    snapshot.launched = RunningApplications::launched(catalogue, memo);
    snapshot.figures = TaskManagerFigures::read(snapshot.launched);
    return snapshot;
}

void TaskManagerList::apply(const Snapshot& snapshot) {
    merge(snapshot.launched);
    annotate(snapshot.figures);
}

void TaskManagerList::merge(const std::vector<RunningApplications::Application>& launched) {
    for (const auto& application : launched) {
        const bool listed = std::any_of(m_rows.begin(), m_rows.end(),
                                        [&](const auto& row) { return isSame(row, application); });
        // Rows already present keep their ticks and figures; the one excluded name is never added.
        if (listed || application.name == "Tidewell") {
            continue;
        }
        // New rows go at the end with empty figures until annotate fills them.
        TaskManagerInfo row;
        row.image = application.icon;
        row.name = application.name;
        row.id = application.id;
        row.pID = application.pid;
        row.startTicks = application.startTicks;
        m_rows.push_back(std::move(row));
    }
    // Runs after the additions, so a row leaves only when no launched application matches its PID
    // and start ticks.
    std::erase_if(m_rows, [&](const TaskManagerInfo& row) {
        return std::none_of(launched.begin(), launched.end(),
                            [&](const auto& application) { return isSame(row, application); });
    });
}

void TaskManagerList::annotate(const std::map<int, TaskManagerFigures>& figures) {
    for (TaskManagerInfo& row : m_rows) {
        // Figures are keyed by PID alone; read has already dropped PIDs whose start ticks changed.
        const auto found = figures.find(row.pID);
        if (found == figures.end()) {
            continue;
        }
        const TaskManagerFigures& measured = found->second;
        row.figures = measured;
        row.procCpu = TaskManagerFigures::cpuText(measured.cpuPerMille);
        row.procVss = std::to_string(measured.virtualKiB);
        row.procETime = TaskManagerFigures::elapsedText(measured.elapsedSeconds);
        row.memSize = measured.residentBytes;
    }
}

bool TaskManagerList::differsFrom(
    const std::vector<RunningApplications::Application>& launched) const {
    // Sets ignore order and duplicates, so a reordered list of the same processes does not count
    // as a difference; the excluded name is left out as merge leaves it out of the rows.
    std::set<std::pair<int, unsigned long long>> running;
    for (const auto& application : launched) {
        if (application.name != "Tidewell") {
            running.emplace(application.pid, application.startTicks);
        }
    }
    std::set<std::pair<int, unsigned long long>> listed;
    for (const TaskManagerInfo& row : m_rows) {
        listed.emplace(row.pID, row.startTicks);
    }
    return running != listed;
}

void TaskManagerList::clear() {
    m_rows.clear();
    // With no rows the header becomes unsel.
    changeSelectAllButton();
}

void TaskManagerList::selectListButton(std::size_t row) {
    // An out-of-range row toggles nothing, but the header is still worked out again.
    if (row < m_rows.size()) {
        m_rows[row].bIsSelected = !m_rows[row].bIsSelected;
    }
    changeSelectAllButton();
}

TaskManagerList::SelectState TaskManagerList::changeSelectAllButton() {
    const auto ticked = std::count_if(m_rows.begin(), m_rows.end(),
                                      [](const TaskManagerInfo& row) { return row.bIsSelected; });
    // E.g. 2 of 4 ticked gives Halfsel, 4 of 4 gives Sel, and 0, or an empty list, gives Unsel.
    if (ticked == 0) {
        m_selectAllButSt = Unsel;
    } else {
        m_selectAllButSt = static_cast<std::size_t>(ticked) == m_rows.size() ? Sel : Halfsel;
    }
    return m_selectAllButSt;
}

TaskManagerList::SelectState TaskManagerList::setAllSelectOrNoSelect() {
    // From Halfsel or Unsel this ticks every row; on an empty list the state still becomes Sel.
    const bool tick = m_selectAllButSt != Sel;
    for (TaskManagerInfo& row : m_rows) {
        row.bIsSelected = tick;
    }
    m_selectAllButSt = tick ? Sel : Unsel;
    return m_selectAllButSt;
}

std::vector<TaskManagerInfo> TaskManagerList::takeTicked() {
    std::vector<TaskManagerInfo> ticked;
    // The ticked rows are copied out before erase_if drops them, keeping list order.
    std::erase_if(m_rows, [&](TaskManagerInfo& row) {
        if (row.bIsSelected) {
            ticked.push_back(row);
        }
        return row.bIsSelected;
    });
    // No ticked rows remain, so the header always ends as Unsel here.
    changeSelectAllButton();
    return ticked;
}
