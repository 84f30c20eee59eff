/*
 * Handles one sidebar entry: a left click or the Space key hands the entry to the delegate's
 * mouseDown, while any other press, or any press without a delegate, goes to QWidget.
 */
#include "shell/LeftCellView.h"

#include "shell/LeftCellEntry.h"
#include "shell/LeftViewCtl.h"
#include "shell/MouseEvent.h"
#include "ui/AccessibleControl.h"
#include "ui/ModuleStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

LeftCellView::LeftCellView(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    AccessibleControl::mark(*this, QAccessible::PageTab);
}

void LeftCellView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || delegate == nullptr) {
        QWidget::mousePressEvent(event);
        return;
    }
    delegate->mouseDown(dictItem);
}

void LeftCellView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space || delegate == nullptr) {
        QWidget::keyPressEvent(event);
        return;
    }
    delegate->mouseDown(dictItem);
}

void LeftCellView::paintEvent(QPaintEvent* /*event*/) {
    const auto* sidebar = qobject_cast<const LeftViewCtl*>(parentWidget());
    // The frame is drawn only for the selected entry, and only while the parent LeftViewCtl shows
    // its focus ring.
    if (dictItem == nullptr || !dictItem->CellSelected || sidebar == nullptr ||
        !sidebar->showsFocusRing()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(ModuleStyle::accent(), 2.0));
    // Inset by one pixel so the two-pixel pen, centred on the edge, stays inside the cell.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
