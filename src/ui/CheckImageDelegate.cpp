#include "ui/CheckImageDelegate.h"

#include "ui/ImageStore.h"

#include <QPainter>

CheckImageDelegate::CheckImageDelegate(int imageRole, int boxLeft, QObject* parent)
    : QStyledItemDelegate(parent), m_imageRole(imageRole), m_boxLeft(boxLeft) {}

void CheckImageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // The row's background and highlight first, then the box alone.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    // A model may give the tick under Qt::CheckStateRole for screen readers: the image shows it.
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    QStyledItemDelegate::paint(painter, background, index);

    const QString name = index.data(m_imageRole).toString();
    const QPoint topLeft(option.rect.left() + m_boxLeft,
                         option.rect.center().y() - kBoxSide / 2 + 1);
    painter->drawPixmap(topLeft, ImageStore::pixmap(name, {kBoxSide, kBoxSide},
                                                    painter->device()->devicePixelRatioF()));
}
