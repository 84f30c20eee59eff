/*
 * Tests TaskManagerList, the rows of running applications. merge() folds a snapshot into the rows
 * and keeps their order and ticks, and differsFrom() says whether a snapshot would change them.
 * Row ticks drive the header's three states, takeTicked() removes the ticked rows, and annotate()
 * turns measured figures into display text.
 */
#include "memory/TaskManagerList.h"

#include <gtest/gtest.h>

using Application = RunningApplications::Application;

namespace {

// Builds an Application from a PID, start ticks, an id made from the name, and the name twice;
// start defaults to 1.
Application app(int pid, const char* name, unsigned long long start = 1) {
    return {pid, start, std::string("org.example.") + name, name, name};
}

std::vector<int> pids(const TaskManagerList& list) {
    std::vector<int> listed;
    for (const auto& row : list.allApplications()) {
        listed.push_back(row.pID);
    }
    return listed;
}

std::vector<bool> ticks(const TaskManagerList& list) {
    std::vector<bool> ticked;
    for (const auto& row : list.allApplications()) {
        ticked.push_back(row.bIsSelected);
    }
    return ticked;
}

} // namespace

TEST(TaskManagerList, GatheringKeepsOrderAndTicksAndNeverListsTidewell) {
    TaskManagerList list;
    list.merge({app(30, "Maps"), app(10, "Files"), app(20, "Tidewell")});
    // The excluded name never becomes a row; the others keep the order they arrived in.
    EXPECT_EQ(pids(list), (std::vector<int>{30, 10}));
    list.selectListButton(1);

    // Files stays ticked, Maps ends, Text starts and comes last, and a process that took a
    // listed ID over is a new row.
    list.merge({app(10, "Files"), app(5, "Text"), app(20, "Tidewell"), app(30, "Maps", 99)});
    // Row 1 is PID 10 and keeps its tick. PID 30 now has start 99 instead of 1, so its old row
    // goes and a new unticked row is appended after newcomer 5.
    EXPECT_EQ(pids(list), (std::vector<int>{10, 5, 30}));
    EXPECT_EQ(ticks(list), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(list.allApplications()[2].startTicks, 99u);

    // From a mixed state the header click ticks every row.
    EXPECT_EQ(list.setAllSelectOrNoSelect(), TaskManagerList::Sel);
    EXPECT_TRUE(std::none_of(list.allApplications().begin(), list.allApplications().end(),
                             [](const auto& row) { return row.name == "Tidewell"; }));
}

TEST(TaskManagerList, TheCheckListIsTheRunningApplications) {
    TaskManagerList list;
    list.merge({app(10, "Files"), app(11, "Maps")});
    // Order and the excluded name are no difference; a missing row, a swapped PID, a changed start
    // or an empty snapshot are.
    const std::pair<std::vector<Application>, bool> cases[] = {
        {{app(10, "Files"), app(11, "Maps")}, false},
        {{app(11, "Maps"), app(10, "Files"), app(3, "Tidewell")}, false},
        {{app(10, "Files")}, true},
        {{app(10, "Files"), app(12, "Text")}, true}, // one ended, one started: same count
        {{app(10, "Files"), app(11, "Maps", 7)}, true},
        {{}, true},
    };
    for (const auto& [running, differs] : cases) {
        EXPECT_EQ(list.differsFrom(running), differs) << running.size();
    }
}

TEST(TaskManagerList, HeaderTickFollowsTheRows) {
    TaskManagerList list;
    // An empty list shows the header unticked.
    EXPECT_EQ(list.changeSelectAllButton(), TaskManagerList::Unsel);
    list.merge({app(1, "A"), app(2, "B"), app(3, "C")});
    list.selectListButton(0);
    EXPECT_EQ(list.selectAllButSt(), TaskManagerList::Halfsel);
    EXPECT_EQ(list.setAllSelectOrNoSelect(), TaskManagerList::Sel);
    EXPECT_EQ(ticks(list), (std::vector<bool>{true, true, true}));
    list.selectListButton(2);
    EXPECT_EQ(list.selectAllButSt(), TaskManagerList::Halfsel);
    // From half-ticked, one click ticks all and the next unticks all.
    EXPECT_EQ(list.setAllSelectOrNoSelect(), TaskManagerList::Sel);
    EXPECT_EQ(list.setAllSelectOrNoSelect(), TaskManagerList::Unsel);
    EXPECT_EQ(ticks(list), (std::vector<bool>{false, false, false}));
    // An index past the end is ignored and ticks nothing.
    list.selectListButton(7); // no such row
    EXPECT_EQ(list.selectAllButSt(), TaskManagerList::Unsel);
}

TEST(TaskManagerList, QuitTakesTheTickedRowsAway) {
    TaskManagerList list;
    list.merge({app(1, "A"), app(2, "B"), app(3, "C")});
    list.selectListButton(0);
    list.selectListButton(2);
    // Ticked rows come back in list order and leave the list, which leaves the header unticked.
    const auto quit = list.takeTicked();
    ASSERT_EQ(quit.size(), 2u);
    EXPECT_EQ(quit[0].pID, 1);
    EXPECT_EQ(quit[1].pID, 3);
    EXPECT_EQ(pids(list), std::vector<int>{2});
    EXPECT_EQ(list.selectAllButSt(), TaskManagerList::Unsel);
    list.clear();
    EXPECT_TRUE(list.allApplications().empty());
}

TEST(TaskManagerList, AnnotationKeepsWhatItCannotMeasure) {
    TaskManagerList list;
    list.merge({app(1, "A"), app(2, "B")});
    TaskManagerFigures figures;
    figures.cpuPerMille = 123;
    figures.virtualKiB = 4194304;
    figures.residentBytes = 52428800;
    figures.elapsedSeconds = 3725;
    // 123 per mille prints 12.3, 3725 s prints 01:02:05, virtual KiB prints as a plain number and
    // memSize takes the resident bytes. PID 99 has no row and is skipped, and row B keeps empty
    // text.
    list.annotate({{1, figures}, {99, figures}});
    const TaskManagerInfo& a = list.allApplications()[0];
    EXPECT_EQ(a.procCpu, "12.3");
    EXPECT_EQ(a.procVss, "4194304");
    EXPECT_EQ(a.procETime, "01:02:05");
    EXPECT_EQ(a.memSize, 52428800u);
    EXPECT_EQ(list.allApplications()[1].procCpu, "");

    // An empty set of figures leaves earlier text in place.
    list.annotate({});
    EXPECT_EQ(list.allApplications()[0].procCpu, "12.3");
}
