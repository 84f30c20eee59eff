/*
 * Draws a rounded progress track with a filled part as wide as the clamped percentage. setValue
 * stores the value, updates the accessible description and asks for a repaint.
 */
#include "uninstall/gui/UninstallBar.h"

#include "ui/ModuleStyle.h"

#include <QPainter>
#include <algorithm>

UninstallBar::UninstallBar(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Removal progress"));
}

void UninstallBar::setValue(int value) {
    // Clamping keeps the fill inside the track: setValue(140) stores 100 and setValue(-5) stores
    // 0.
    m_value = std::clamp(value, 0, 100);
    setAccessibleDescription(QStringLiteral("%1 %").arg(m_value));
    update();
}

void UninstallBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = height() / 2.0;
    painter.setBrush(QColor(36, 41, 48));
    painter.drawRoundedRect(rect(), radius, radius);
    if (m_value > 0) {
        // At 50 on a 400-pixel bar the fill is 200 pixels wide, and it uses the track's radius so
        // both ends are rounded alike.
        const QRectF filled(0, 0, width() * m_value / 100.0, height());
        painter.setBrush(ModuleStyle::accent());
        painter.drawRoundedRect(filled, radius, radius);
    }
}
