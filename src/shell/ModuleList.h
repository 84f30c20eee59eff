#pragma once

#include "ui/ViewDelegate.h"

#include <functional>
#include <memory>
#include <vector>

// What the sidebar shows of a module. Titles are shown as they stand (not localised); icon
// names are the image names exactly as stored.
struct ModuleInfo {
    const char* title;
    const char* icon;
    const char* activeIcon;
};

// The modules of the window in sidebar order, as the composition root installs them at start
// (src/app/ModuleTable.cpp holds the one row per module). The shell reads them from here and
// never sees a module itself. A row's index is the module's id, which the shell gives its
// screen when it makes it.
class ModuleList {
public:
    struct Row {
        ModuleInfo info;
        std::function<std::unique_ptr<ViewDelegate>()> makeScreen;
    };

    // Call once, before the window is built.
    static void install(std::vector<Row> rows);
    static const std::vector<Row>& rows();
    static int count() { return static_cast<int>(rows().size()); }
    // A new screen for the module id, its id given; nullptr for an id outside the list.
    static std::unique_ptr<ViewDelegate> makeScreen(int viewID);

private:
    static std::vector<Row>& installed();
};
