/*
 * Handles input and the focus ring for one sidebar cell widget. A left press and the Space key
 * both hand the bound entry to the controller's mouseDown. Other buttons and keys get QWidget's
 * default handling. Painting adds only the ring, since child labels draw the icon, name and
 * highlight.
 */
#include "shell/SidebarEntryView.h"

#include "shell/MouseEvent.h"
#include "shell/Sidebar.h"
#include "shell/SidebarEntry.h"
#include "ui/AccessibleControl.h"
#include "ui/ModuleStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

SidebarEntryView::SidebarEntryView(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    AccessibleControl::mark(*this, QAccessible::PageTab);
}

void SidebarEntryView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || delegate == nullptr) {
        QWidget::mousePressEvent(event);
        return;
    }
    delegate->mouseDown(dictItem);
}

void SidebarEntryView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space || delegate == nullptr) {
        QWidget::keyPressEvent(event);
        return;
    }
    delegate->mouseDown(dictItem);
}

void SidebarEntryView::paintEvent(QPaintEvent* /*event*/) {
    // The ring depends on the parent being the Sidebar; under any other parent nothing is drawn.
    const auto* sidebar = qobject_cast<const Sidebar*>(parentWidget());
    if (dictItem == nullptr || !dictItem->CellSelected || sidebar == nullptr ||
        !sidebar->showsFocusRing()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(ModuleStyle::accent(), 2.0));
    // Inset by one pixel so the 2-pixel pen lies wholly inside the widget instead of being half
    // clipped at its edges.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
