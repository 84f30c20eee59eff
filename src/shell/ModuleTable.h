#pragma once

#include "shell/ViewDelegate.h"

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

// The modules of the window in sidebar order. The shell reads the table; the one place a
// module is registered is its row in src/app/ModuleTable.cpp, the composition root that
// alone sees every module. A row's index is the module's id, which the shell gives its
// screen when it makes it.
class ModuleTable {
public:
    struct Row {
        ModuleInfo info;
        std::function<std::unique_ptr<ViewDelegate>()> makeScreen;
    };

    static const std::vector<Row>& rows();
    static int count() { return static_cast<int>(rows().size()); }
    // A new screen for the module id, its id given; nullptr for an id outside the table.
    static std::unique_ptr<ViewDelegate> makeScreen(int viewID);
};
