#pragma once

#include <QStyledItemDelegate>

// Draws a row's check image ("sel", "unsel", ...; the name the model gives under a role of
// its choice) at a fixed left edge, lined up under a header's select-all box.
class CheckImageDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kBoxSide = 16;

    CheckImageDelegate(int imageRole, int boxLeft, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    // The cell's background and highlight only: no text, icon or native box (a model may give
    // the tick under Qt::CheckStateRole for screen readers; the image shows it).
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int m_imageRole;
    int m_boxLeft;
};
