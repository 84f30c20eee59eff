#pragma once

struct LeftCellEntry;

// Receives a press on a sidebar cell view.
class MouseEvent {
public:
    virtual ~MouseEvent() = default;
    virtual void mouseDown(LeftCellEntry* entry) = 0;
};
