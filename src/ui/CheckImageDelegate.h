#pragma once

#include <QStyledItemDelegate>

// Draws a row's check image ("sel", "unsel", ...; the name the model gives under a role of
// its choice) at a fixed left edge, lined up under a header's select-all box. Given
// Qt::CheckStateRole as the role, it draws the image of the tick itself, so a model says its
// tick once, for the screen and for screen readers alike.
class CheckImageDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kBoxSide = 16;

    CheckImageDelegate(int imageRole, int boxLeft, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // "sel", "halfsel" or "unsel" for a tick; nothing for a cell without one.
    static QString imageFor(const QVariant& checkState);

protected:
    // The cell's background and highlight only: no text, icon or native box (a model may give
    // the tick under Qt::CheckStateRole for screen readers; the image shows it).
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int m_imageRole;
    int m_boxLeft;
};
