#include "junk/FastCleanCheckDelegate.h"

#include "junk/FastCleanItemsModel.h"
#include "ui/ImageStore.h"

#include <QPainter>

void FastCleanCheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // The row's background and highlight first, then the box alone.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    QStyledItemDelegate::paint(painter, background, index);

    const QString name = index.data(FastCleanItemsModel::CheckImageRole).toString();
    const QPoint topLeft(option.rect.left() + kBoxLeft,
                         option.rect.center().y() - kBoxSide / 2 + 1);
    painter->drawPixmap(topLeft, ImageStore::pixmap(name, {kBoxSide, kBoxSide},
                                                    painter->device()->devicePixelRatioF()));
}
