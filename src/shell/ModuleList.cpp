/*
 * Keeps the installed rows in one function-local static vector that install replaces and rows
 * reads, and builds a module's screen from its row's factory after checking the id against the
 * list.
 */
#include "shell/ModuleList.h"

std::vector<ModuleList::Row>& ModuleList::installed() {
    static std::vector<Row> rows;
    return rows;
}

void ModuleList::install(std::vector<Row> rows) {
    installed() = std::move(rows);
}

const std::vector<ModuleList::Row>& ModuleList::rows() {
    return installed();
}

std::unique_ptr<ViewDelegate> ModuleList::makeScreen(int viewID) {
    if (viewID < 0 || viewID >= count()) {
        return nullptr;
    }
    std::unique_ptr<ViewDelegate> screen = rows()[static_cast<std::size_t>(viewID)].makeScreen();
    // The id given is the row's index.
    screen->setViewID(viewID);
    return screen;
}
