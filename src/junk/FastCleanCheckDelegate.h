#pragma once

#include <QStyledItemDelegate>

// Draws the check image of an items-table row, lined up under the header's select-all box.
class FastCleanCheckDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The box's left edge inside the cell, the same as the select-all box in the header.
    static constexpr int kBoxLeft = 13;
    static constexpr int kBoxSide = 16;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
