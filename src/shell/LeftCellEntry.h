#pragma once

#include <QString>

class LeftCellViewCtr;

// One sidebar entry, shared by the sidebar, its cell controller and its cell view.
struct LeftCellEntry {
    QString CellName;
    QString CellIcon;
    QString CellSelIcon;
    int CellID = 0;
    bool CellSelected = false;
    LeftCellViewCtr* CellCtl = nullptr;
};
