#include "shell/LeftCellView.h"

#include "shell/MouseEvent.h"

#include <QMouseEvent>

LeftCellView::LeftCellView(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

void LeftCellView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || delegate == nullptr) {
        QWidget::mousePressEvent(event);
        return;
    }
    delegate->mouseDown(dictItem);
}
