#pragma once

struct SidebarEntry;

// Told by a sidebar cell when the user picks it (and switching is allowed).
class SidebarEntryDelegate {
public:
    virtual ~SidebarEntryDelegate() = default;
    virtual void selectCellView(SidebarEntry* entry) = 0;
};
