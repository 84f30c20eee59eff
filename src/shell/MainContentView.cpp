/*
 * Paints the area below the title bar in two colours that meet at the sidebar's width, each
 * clipped to one outline whose top corners are square and bottom corners rounded. Each fill is
 * that outline intersected with a plain rectangle, so only the outer lower corners of the sidebar
 * and module area curve.
 */
#include "shell/MainContentView.h"

#include "shell/MainWindow.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kCornerRadius = 4;
const QColor kSidebarColor(57, 65, 79);
const QColor kModuleColor(50, 57, 66);

// The rectangle with only its two bottom corners rounded.
QPainterPath bottomRounded(const QRectF& r) {
    const qreal d = 2 * kCornerRadius;
    QPainterPath path(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom() - kCornerRadius);
    // Bottom-right corner: the arc runs clockwise from the right edge (0 degrees) to the bottom
    // (270) inside a d-by-d box, 8 by 8 for the radius of 4.
    path.arcTo(r.right() - d, r.bottom() - d, d, d, 0, -90);
    path.lineTo(r.left() + kCornerRadius, r.bottom());
    // Bottom-left corner: from the bottom (270) clockwise to the left edge (180); closeSubpath
    // then runs straight back up to the start point.
    path.arcTo(r.left(), r.bottom() - d, d, d, 270, -90);
    path.closeSubpath();
    return path;
}
} // namespace

MainContentView::MainContentView(QWidget* parent) : QWidget(parent) {}

void MainContentView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = bottomRounded(QRectF(rect()));
    QPainterPath sidebar;
    sidebar.addRect(0, 0, MainWindow::kSidebarWidth, height());
    QPainterPath moduleArea;
    moduleArea.addRect(MainWindow::kSidebarWidth, 0, width() - MainWindow::kSidebarWidth, height());
    painter.fillPath(outline.intersected(sidebar), kSidebarColor);
    painter.fillPath(outline.intersected(moduleArea), kModuleColor);
}
