/*
 * Paints a fixed 250 by 6 bar: setValue clamps to 0 to 100 and asks for a repaint, and paintEvent
 * draws the dark track, then the bar in a colour picked from its width.
 */
#include "status/gui/DashboardBar.h"

#include <QPainter>
#include <algorithm>

DashboardBar::DashboardBar(QWidget* parent) : QWidget(parent) {
    setFixedSize(kWidth, kHeight);
}

void DashboardBar::setValue(double value) {
    m_value = std::clamp(value, 0.0, 100.0);
    update();
}

double DashboardBar::barWidth(double value) {
    const double width = std::clamp(value, 0.0, 100.0) * kWidth / 100.0;
    // Within one pixel of the end the bar fills the track: 99.7 gives 249.25, above 249, so 250.
    return width > kWidth - 1 ? kWidth : width;
}

QColor DashboardBar::barColor(double width) {
    // Thresholds are widths on the 250 track: 225 is 90 %, 188 about 75 %, 100 is 40 %; a value of
    // 80 gives width 200 and the second colour.
    if (width >= 225) {
        return {188, 93, 42};
    }
    if (width >= 188) {
        return {252, 137, 127};
    }
    if (width >= 100) {
        return {116, 192, 252};
    }
    return {128, 239, 209};
}

void DashboardBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(39, 43, 56));
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
    const double width = barWidth(m_value);
    // A value of 0 leaves only the track.
    if (width > 0) {
        painter.setBrush(barColor(width));
        painter.drawRoundedRect(QRectF(0, 0, width, kHeight), 3, 3);
    }
}
