#pragma once

struct SidebarEntry;

// Receives a press on a sidebar cell view.
class MouseEvent {
public:
    virtual ~MouseEvent() = default;
    virtual void mouseDown(SidebarEntry* entry) = 0;
};
