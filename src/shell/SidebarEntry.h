#pragma once

#include <QString>

class SidebarEntryController;

// One sidebar entry, shared by the sidebar, its cell controller and its cell view.
struct SidebarEntry {
    QString CellName;
    QString CellIcon;
    QString CellSelIcon;
    int CellID = 0;
    bool CellSelected = false;
    SidebarEntryController* CellCtl = nullptr;
};
