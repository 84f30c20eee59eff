/*
 * Draws a check box as a named image centred in the widget and keeps its accessible checked state
 * in step with that image. A click never changes the image here; only setImage does. Space clicks
 * at once, and KeyboardFocus, fed by the focus and key events, decides whether paintEvent adds the
 * focus ring.
 */
#include "ui/ImageCheckBox.h"

#include "ui/AccessibleControl.h"
#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// Maps an image name to the accessible state: "sel" is checked, "halfsel" is partly checked, and
// any other name, "disable" included, is unchecked.
Qt::CheckState checkStateOf(const QString& image) {
    if (image == QLatin1String("sel")) {
        return Qt::Checked;
    }
    return image == QLatin1String("halfsel") ? Qt::PartiallyChecked : Qt::Unchecked;
}

} // namespace

ImageCheckBox::ImageCheckBox(int boxSide, QWidget* parent)
    : QAbstractButton(parent), m_boxSide(boxSide) {
    AccessibleControl::mark(*this, QAccessible::CheckBox);
    setCursor(Qt::PointingHandCursor);
}

void ImageCheckBox::setImage(const QString& name) {
    m_image = name;
    AccessibleControl::setChecked(*this, checkStateOf(name));
    update();
}

void ImageCheckBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Centres a square of m_boxSide. For example, in a 40x30 widget with a side of 20, the box
    // starts at (10, 5).
    const QRect box(QPoint((width() - m_boxSide) / 2, (height() - m_boxSide) / 2),
                    QSize(m_boxSide, m_boxSide));
    painter.drawPixmap(box.topLeft(), ImageStore::pixmap(m_image, box.size(), devicePixelRatioF()));
    // The ring is drawn one pixel inside the widget's edge so the 2-pixel pen is not clipped.
    if (hasFocus() && m_keyboardFocus.showsRing()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ModuleStyle::accent(), 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

void ImageCheckBox::keyPressEvent(QKeyEvent* event) {
    // Auto-repeat is ignored, so holding Space gives one click. The press also turns the ring on
    // because the keyboard is in use. Every other key, Enter included, goes on to QAbstractButton.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        m_keyboardFocus.keyPressed();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ImageCheckBox::focusInEvent(QFocusEvent* event) {
    m_keyboardFocus.focusIn(event->reason());
    QAbstractButton::focusInEvent(event);
}

void ImageCheckBox::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus.focusOut();
    QAbstractButton::focusOutEvent(event);
}
