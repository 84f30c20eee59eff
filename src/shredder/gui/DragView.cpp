/*
 * A Qt drop area that turns dropped local file URLs into a path list for its delegate, and a click
 * into a request for the chooser. Drag enter tests the MIME data the same way the drop does, so a
 * drag is offered only when the drop would be taken.
 */
#include "shredder/gui/DragView.h"

#include "common/Log.h"
#include "shredder/gui/DragViewDelegate.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace {

const QString kTiff = QStringLiteral("image/tiff");

} // namespace

DragView::DragView(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
}

QStringList DragView::droppedPaths(const QMimeData& data) {
    QStringList paths;
    // URLs that are not local files are left out; the remaining paths keep their order.
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

bool DragView::isAccepted(const QMimeData& data) {
    // Image data alone is accepted as well, so such a drag is not refused at enter.
    return !droppedPaths(data).isEmpty() || data.hasFormat(kTiff);
}

bool DragView::performDragOperation(const QMimeData& data) {
    const QStringList paths = droppedPaths(data);
    // When a drop carries both paths and image data, the paths win.
    if (!paths.isEmpty()) {
        if (m_delegate) {
            m_delegate->viewDragAction(paths);
        }
        return true;
    }
    if (data.hasFormat(kTiff)) {
        if (data.data(kTiff).isEmpty()) {
            Log::write("Error: MyNSView performDragOperation zPasteboardData == nil");
            return false;
        }
        // Non-empty image data counts as taken but is handed to no one.
        return true;
    }
    Log::write("Error MyNSView performDragOperation");
    return false;
}

void DragView::dragEnterEvent(QDragEnterEvent* event) {
    if (isAccepted(*event->mimeData())) {
        // CopyAction rather than MoveAction, so the drag source is not told to remove what it
        // sent.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void DragView::dropEvent(QDropEvent* event) {
    if (performDragOperation(*event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void DragView::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release inside the widget counts as a click, so moving the pointer out before
    // releasing cancels it.
    if (rect().contains(event->position().toPoint()) && m_delegate) {
        m_delegate->selectFileButtonAction();
    }
    QWidget::mouseReleaseEvent(event);
}
