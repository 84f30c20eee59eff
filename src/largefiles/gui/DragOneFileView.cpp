/*
 * A drop area widget that passes a dropped folder, or a click, to its delegate. It draws a dashed
 * frame, an icon and two lines of text around its middle.
 */
#include "largefiles/gui/DragOneFileView.h"

#include "common/Log.h"
#include "largefiles/gui/DragOneFileViewDelegate.h"
#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

DragOneFileView::DragOneFileView(DragOneFileViewDelegate* delegate, QWidget* parent)
    : QWidget(parent), m_delegate(delegate) {
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Drop a folder here, or click to choose one"));
}

void DragOneFileView::dragEnterEvent(QDragEnterEvent* event) {
    // Accepts a drag that carries URLs or an image. Anything else is refused before it reaches
    // dropEvent.
    if (event->mimeData()->hasUrls() || event->mimeData()->hasImage()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void DragOneFileView::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data->hasUrls()) {
        // Only the first URL counts. A drop whose first item is not a local folder is ignored.
        const QString first = data->urls().value(0).toLocalFile();
        if (first.isEmpty() || !QFileInfo(first).isDir()) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        m_delegate->viewDragAction(first);
    } else if (data->hasImage()) {
        // An image drop is accepted but nothing is passed to the delegate.
        event->acceptProposedAction();
    } else {
        Log::write("Error MyNSView performDragOperation");
        event->ignore();
    }
}

void DragOneFileView::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts only when the button is released inside the widget, so dragging off cancels
    // it.
    if (rect().contains(event->position().toPoint())) {
        m_delegate->selectFileButtonAction();
    }
}

void DragOneFileView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ModuleStyle::secondaryText(), 1.5, Qt::DashLine);
    painter.setPen(pen);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    const QPixmap icon =
        ImageStore::pixmap(QStringLiteral("ic_large"), {64, 64}, devicePixelRatioF());
    // The 64-pixel icon is centred across the widget, with its top 80 pixels above the middle. The
    // text sits just below the middle.
    painter.drawPixmap((width() - 64) / 2, height() / 2 - 80, icon);
    painter.setPen(ModuleStyle::text());
    painter.setFont(ModuleStyle::font(16));
    painter.drawText(QRect(0, height() / 2, width(), 28), Qt::AlignCenter,
                     QStringLiteral("Drop a folder here, or click to choose one."));
    painter.setPen(ModuleStyle::secondaryText());
    painter.setFont(ModuleStyle::font(13));
    painter.drawText(QRect(0, height() / 2 + 30, width(), 24), Qt::AlignCenter,
                     QStringLiteral("Every file and folder in it is listed, largest first."));
}
