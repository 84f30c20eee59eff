#pragma once

#include <QStyledItemDelegate>

// Draws the "Kept" of the copy a group keeps as a small tag with its own background, so it
// stands out from the counts beside it and reads the same on a highlighted row. Other cells
// are drawn as usual.
class DuplicateKeptTagDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
