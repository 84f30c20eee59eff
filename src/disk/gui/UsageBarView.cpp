/*
 * Draws a usage bar and computes the share it shows. usedPercent turns a volume's total and free
 * bytes into a whole percent; setPercent caps that at 100 and asks for a repaint; paintEvent then
 * draws a rounded track and a blue bar whose width is that share of the track.
 */
#include "disk/gui/UsageBarView.h"

#include <QPainter>
#include <QPainterPath>

UsageBarView::UsageBarView(QWidget* parent) : QWidget(parent) {
    setFixedHeight(24);
}

void UsageBarView::setPercent(std::uint64_t percent) {
    m_percent = std::min<std::uint64_t>(percent, 100);
    update();
}

std::uint64_t UsageBarView::usedPercent(std::uint64_t totalBytes, std::uint64_t freeBytes) {
    if (totalBytes == 0) {
        return 0;
    }
    // Free bytes above the total count as nothing used, so the unsigned subtraction cannot wrap.
    const std::uint64_t used = totalBytes > freeBytes ? totalBytes - freeBytes : 0;
    // Scaled first so that 100 times a large volume cannot overflow.
    return static_cast<std::uint64_t>(static_cast<long double>(used) * 100 / totalBytes);
}

void UsageBarView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel pen on whole pixels, so the antialiased outline stays
    // sharp.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(95, 102, 113), 1));
    painter.setBrush(QColor(255, 255, 255, 13));
    painter.drawRoundedRect(track, 4, 4);

    qreal width = track.width() * static_cast<qreal>(m_percent) / 100;
    // A bar within one pixel of full is drawn over the whole track.
    if (width >= track.width() - 1) {
        width = track.width();
    }
    // At 0% only the empty track is drawn.
    if (width <= 0) {
        return;
    }
    const QColor blue(49, 145, 229);
    QColor fill = blue;
    fill.setAlphaF(0.3);
    painter.setPen(QPen(blue, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(track.left(), track.top(), width, track.height()), 4, 4);
}
