/*
 * Paints a check image in a list cell. initStyleOption strips the text, icon and native check box,
 * so the base paint draws only background and highlight. paint then draws a 16 px pixmap at a
 * fixed offset from the cell's left edge. The image name comes from the check state when the role
 * is Qt::CheckStateRole, and otherwise straight from the model.
 */
#include "ui/CheckImageDelegate.h"

#include "ui/ImageStore.h"

#include <QPainter>

CheckImageDelegate::CheckImageDelegate(int imageRole, int boxLeft, QObject* parent)
    : QStyledItemDelegate(parent), m_imageRole(imageRole), m_boxLeft(boxLeft) {}

void CheckImageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // The row's background and highlight first, then the box alone.
    QStyledItemDelegate::paint(painter, option, index);

    // Under any other role the model's string is used directly as the image name.
    const QString name = m_imageRole == Qt::CheckStateRole
                             ? imageFor(index.data(Qt::CheckStateRole))
                             : index.data(m_imageRole).toString();
    // Centred one pixel low: for a cell at top 0 and 30 high, center().y() is 14, so the box
    // starts at 14 − 8 + 1 = 7.
    const QPoint topLeft(option.rect.left() + m_boxLeft,
                         option.rect.center().y() - kBoxSide / 2 + 1);
    // Uses the device's pixel ratio so the box stays sharp on high-density screens.
    painter->drawPixmap(topLeft, ImageStore::pixmap(name, {kBoxSide, kBoxSide},
                                                    painter->device()->devicePixelRatioF()));
}

QString CheckImageDelegate::imageFor(const QVariant& checkState) {
    // A cell with no check state gets an empty image name.
    if (!checkState.isValid()) {
        return {};
    }
    switch (checkState.value<Qt::CheckState>()) {
    case Qt::Checked:
        return QStringLiteral("sel");
    case Qt::PartiallyChecked:
        return QStringLiteral("halfsel");
    // Unchecked, and any other value, draws the empty box.
    default:
        return QStringLiteral("unsel");
    }
}

void CheckImageDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Clearing the content and the feature bits stops the base paint from drawing them under the
    // image.
    option->text.clear();
    option->icon = QIcon();
    option->features &= ~(QStyleOptionViewItem::HasCheckIndicator |
                          QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
}
