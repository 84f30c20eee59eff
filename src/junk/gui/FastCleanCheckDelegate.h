#pragma once

#include "ui/CheckImageDelegate.h"

// Draws the check image of an items-table row, lined up under the header's select-all box.
class FastCleanCheckDelegate : public CheckImageDelegate {
    Q_OBJECT
public:
    // The box's left edge inside the cell, the same as the select-all box in the header.
    static constexpr int kBoxLeft = 13;

    explicit FastCleanCheckDelegate(QObject* parent = nullptr);
};
