/*
 * Paints a 22x22 flat title bar button with QPainter. While hovered it gets a faint rounded
 * backdrop and a brighter pen, then an X or three horizontal bars drawn about the centre. Enter
 * and leave events track the hover, and each requests a repaint.
 */
#include "shell/TitleBarButton.h"

#include <QPainter>

TitleBarButton::TitleBarButton(Glyph glyph, QWidget* parent)
    : QAbstractButton(parent), m_glyph(glyph) {
    // No focus policy, so clicking these buttons leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    resize(sizeHint());
}

void TitleBarButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 30));
        // The backdrop is inset 2 pixels on each side, 18x18 on the default size, with 3-pixel
        // corners in white at alpha 30 of 255.
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 3, 3);
    }
    painter.setPen(QPen(m_hovered ? QColor(242, 245, 248) : QColor(187, 193, 200), 1.4,
                        Qt::SolidLine, Qt::RoundCap));
    const QPointF c = QRectF(rect()).center();
    if (m_glyph == Glyph::Close) {
        // Two diagonals, each spanning 8 pixels across and down, cross at the centre.
        painter.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        painter.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
        return;
    }
    // Three 10-pixel bars 3.5 pixels apart form the menu glyph.
    for (const qreal dy : {-3.5, 0.0, 3.5}) {
        painter.drawLine(c + QPointF(-5, dy), c + QPointF(5, dy));
    }
}

void TitleBarButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TitleBarButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
