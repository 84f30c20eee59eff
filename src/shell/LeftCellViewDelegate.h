#pragma once

struct LeftCellEntry;

// Told by a sidebar cell when the user picks it (and switching is allowed).
class LeftCellViewDelegate {
public:
    virtual ~LeftCellViewDelegate() = default;
    virtual void selectCellView(LeftCellEntry* entry) = 0;
};
