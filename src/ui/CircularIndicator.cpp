#include "ui/CircularIndicator.h"

#include "ui/AccessibleControl.h"
#include "ui/CircularIndicatorDelegate.h"
#include "ui/ModuleStyle.h"
#include "ui/UiFonts.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

QColor rgb(int red, int green, int blue, qreal alpha = 1.0) {
    QColor color(red, green, blue);
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// All the button's geometry is in logical pixels, the caption's 16 points included: a
// typographic point at 96 dpi would not fit the 19-pixel caption box.
QFont captionFont() {
    return UiFonts::light(16);
}

} // namespace

CircularIndicator::CircularIndicator(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSide, kSide);
    setFocusPolicy(Qt::StrongFocus);
    AccessibleControl::mark(*this, QAccessible::Button);
}

void CircularIndicator::setNotScan(bool notScan) {
    m_isScan = notScan;
    update();
}

void CircularIndicator::setIsScaning(bool isScaning) {
    m_isScaning = isScaning;
    update();
}

void CircularIndicator::setTextStr(const QString& textStr) {
    m_textStr = textStr;
    setAccessibleName(textStr);
    update();
}

void CircularIndicator::setPercentage(double percentage) {
    m_percentage = std::isnan(percentage) ? 0.0 : std::clamp(percentage, 0.0, 1.0);
    update();
}

void CircularIndicator::enterEvent(QEnterEvent* event) {
    setEntered(true);
    QWidget::enterEvent(event);
}

void CircularIndicator::leaveEvent(QEvent* event) {
    setEntered(false);
    QWidget::leaveEvent(event);
}

void CircularIndicator::setEntered(bool entered) {
    m_isEntered = entered;
    update();
}

void CircularIndicator::mousePressEvent(QMouseEvent* event) {
    // Accept the press so that the release comes back here.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CircularIndicator::mouseReleaseEvent(QMouseEvent* event) {
    // Like any button, a press dragged off the button before release is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        click();
    }
}

void CircularIndicator::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        m_keyboardFocus.keyPressed();
        click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CircularIndicator::focusInEvent(QFocusEvent* event) {
    m_keyboardFocus.focusIn(event->reason());
    update();
    QWidget::focusInEvent(event);
}

void CircularIndicator::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus.focusOut();
    update();
    QWidget::focusOutEvent(event);
}

void CircularIndicator::click() {
    if (!isEnd()) {
        return;
    }
    if (!m_isScan) {
        m_isScaning = !m_isScaning;
    }
    // Redraw before telling the delegate, which may tear the screen down.
    update();
    if (m_delegate != nullptr) {
        m_delegate->buttonAction(m_isScaning);
    }
}

void CircularIndicator::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawFace(painter);
    drawOuterRing(painter);
    if (m_isScaning) {
        drawProgress(painter);
    } else {
        drawIdleRing(painter);
    }
    drawCaption(painter);
    if (hasFocus() && m_keyboardFocus.showsRing()) {
        drawFocusRing(painter);
    }
}

void CircularIndicator::drawFace(QPainter& painter) const {
    const QRectF bounds = rect();
    painter.setPen(Qt::NoPen);
    if (m_isEntered && isEnd() && !m_isScaning) {
        painter.setBrush(rgb(37, 47, 57));
    } else {
        QLinearGradient gradient(bounds.topLeft(), bounds.topRight());
        gradient.setColorAt(0.0, rgb(56, 64, 78));
        gradient.setColorAt(1.0, rgb(49, 56, 70));
        painter.setBrush(gradient);
    }
    painter.drawEllipse(bounds);
}

void CircularIndicator::drawOuterRing(QPainter& painter) const {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(rgb(0, 102, 191, 0.3), 1.0));
    painter.drawEllipse(fromBottomLeft({1, 1, 78, 78}));
}

void CircularIndicator::drawProgress(QPainter& painter) const {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(rgb(0, 0, 0, 0.4), 6.0));
    painter.drawEllipse(fromBottomLeft({6, 6, 68, 68}));
    if (m_percentage <= 0.0) {
        return;
    }
    const qreal radius = height() / 2.0 - 6.0;
    const QRectF circle(QPointF(width() / 2.0 - radius, height() / 2.0 - radius),
                        QSizeF(2 * radius, 2 * radius));
    // Qt counts angles anticlockwise from three o'clock; 90 degrees is the top.
    const qreal sweep = 360.0 * m_percentage * (m_clockwise ? -1.0 : 1.0);
    QPainterPath arc;
    arc.arcMoveTo(circle, 90.0);
    arc.arcTo(circle, 90.0, sweep);
    painter.setPen(QPen(m_indicatorColor, 6.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arc);
}

void CircularIndicator::drawIdleRing(QPainter& painter) const {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(rgb(54, 103, 157, 0.8), 3.0));
    painter.drawEllipse(fromBottomLeft({4, 4, 72, 72}));
}

void CircularIndicator::drawCaption(QPainter& painter) const {
    const QRectF box = fromBottomLeft({10, 30, 60, 19});
    const QFont font = captionFont();
    // The fallback faces run wider than the face the box was sized for: squeeze a caption
    // that would not fit ("Uninstall") a little rather than cut letters off.
    const qreal advance = QFontMetricsF(font).horizontalAdvance(m_textStr);
    const qreal squeeze = advance > box.width() ? std::max(box.width() / advance, 0.8) : 1.0;
    painter.save();
    painter.setFont(font);
    painter.setPen(rgb(175, 191, 207));
    painter.translate(box.center().x(), 0);
    painter.scale(squeeze, 1.0);
    // Widened by the squeeze, the text box maps back onto the caption box, which drawText
    // clips to.
    const qreal width = box.width() / squeeze;
    painter.drawText(QRectF(-width / 2, box.y(), width, box.height()), Qt::AlignCenter, m_textStr);
    painter.restore();
}

void CircularIndicator::drawFocusRing(QPainter& painter) const {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ModuleStyle::accent(), 2.0));
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}

QRectF CircularIndicator::fromBottomLeft(const QRectF& rect) const {
    return {rect.x(), height() - rect.y() - rect.height(), rect.width(), rect.height()};
}
