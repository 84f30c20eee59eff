/*
 * Paints and drives the custom title bar. Two background images split at the sidebar width, each
 * replaced by a flat colour when its image is missing. The two buttons are repositioned at the
 * right edge on every resize. A left press first asks the window system to move the window. Only
 * if that is refused does the bar track the drag itself: it records the offset on press, moves the
 * window on each move event and clears the offset on release.
 */
#include "shell/TitleBar.h"

#include "shell/MainWindow.h"
#include "shell/TitleBarButton.h"
#include "ui/ImageStore.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {
constexpr int kHeight = 22;
} // namespace

TitleBar::TitleBar(QWidget* parent)
    : QWidget(parent), m_closeButton(new TitleBarButton(TitleBarButton::Glyph::Close, this)),
      m_menuButton(new TitleBarButton(TitleBarButton::Glyph::Menu, this)) {
    setFixedHeight(kHeight);
    m_closeButton->setToolTip(QStringLiteral("Close"));
    m_menuButton->setToolTip(QStringLiteral("Menu"));
}

void TitleBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    drawImage(painter, QStringLiteral("bg_lt"), QRect(0, 0, MainWindow::kSidebarWidth, kHeight),
              QColor(57, 65, 79));
    drawImage(painter, QStringLiteral("bg_rt"),
              QRect(MainWindow::kSidebarWidth, 0, width() - MainWindow::kSidebarWidth, kHeight),
              QColor(50, 57, 66));
}

void TitleBar::resizeEvent(QResizeEvent* event) {
    // The close button sits 4 pixels in from the right edge, with the menu button directly to its
    // left.
    m_closeButton->move(width() - m_closeButton->width() - 4, 0);
    m_menuButton->move(m_closeButton->x() - m_menuButton->width(), 0);
    QWidget::resizeEvent(event);
}

void TitleBar::drawImage(QPainter& painter, const QString& name, const QRect& area,
                         const QColor& fallback) {
    // The image is requested at the area's exact size and the screen's pixel ratio, and is drawn
    // unscaled at the area's corner.
    const QPixmap image = ImageStore::pixmap(name, area.size(), devicePixelRatioF());
    if (image.isNull()) {
        painter.fillRect(area, fallback);
        return;
    }
    painter.drawPixmap(area.topLeft(), image);
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    QWindow* handle = window()->windowHandle();
    // When the platform takes over the move, no drag offset is recorded and move events do
    // nothing.
    if (handle != nullptr && handle->startSystemMove()) {
        return;
    }
    // The offset is the pointer minus the window's top-left, so the grabbed point stays under the
    // pointer. A press at (500, 300) on a window at (400, 280) gives (100, 20).
    m_dragOffset = event->globalPosition().toPoint() - window()->pos();
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    // Set only when a press fell back to manual dragging; otherwise move events leave the window
    // alone.
    if (m_dragOffset) {
        window()->move(event->globalPosition().toPoint() - *m_dragOffset);
    }
}

void TitleBar::mouseReleaseEvent(QMouseEvent* /*event*/) {
    m_dragOffset.reset();
}
