/*
 * Implements the frameless modal window. The constructor places a title label across the top 40
 * pixels and a close button wired to closeWindow. paintEvent draws the background and a darker
 * title strip behind those children. A press records where the pointer sits relative to the
 * window's corner, and a drag with the left button moves the window only when that press fell
 * inside the title bar. Subclasses make their action buttons with makeButton and call placeOver
 * before showing the window.
 */
#include "ui/TitledDialog.h"

#include "ui/ModuleStyle.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

TitledDialog::TitledDialog(const QString& title, QSize size, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setModal(true);
    setFixedSize(size);
    ModuleStyle::usePageColours(*this);

    auto* caption = new QLabel(title, this);
    caption->setGeometry(0, 0, size.width(), kTitleBarHeight);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFont(ModuleStyle::font(13, QFont::DemiBold));
    ModuleStyle::setTextColor(*caption, ModuleStyle::headline());

    m_close = new QPushButton(QStringLiteral("\u2715"), this);
    // A 20-pixel square at 10 from the top sits centred in the 40-pixel bar (10 + 20 + 10).
    m_close->setGeometry(12, 10, 20, 20);
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->setAccessibleName(QStringLiteral("Close"));
    // Reached by Tab, never taken by a click, so the mouse leaves no focus frame on it.
    m_close->setFocusPolicy(Qt::TabFocus);
    m_close->setStyleSheet(ModuleStyle::flatButtonSheet());
    connect(m_close, &QPushButton::clicked, this, &TitledDialog::closeWindow);
}

QPushButton* TitledDialog::makeButton(const QString& caption, const QString& colour,
                                      const QRect& geometry) {
    auto* button = new QPushButton(caption, this);
    button->setGeometry(geometry);
    button->setFont(ModuleStyle::font(13));
    button->setCursor(Qt::PointingHandCursor);
    // %1 takes the face colour. Disabled and pressed states override it, and the shared focus
    // sheet is appended after these rules.
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                                         " border-radius: 6px; }"
                                         "QPushButton:disabled { background: rgb(70, 78, 90);"
                                         " color: rgb(150, 156, 166); }"
                                         "QPushButton:pressed { background: rgb(60, 68, 80); }")
                              .arg(colour) +
                          ModuleStyle::focusSheet());
    return button;
}

void TitledDialog::placeOver(QWidget* window) {
    // With this attribute, the close() in closeWindow also deletes the dialog, so a caller must
    // not use it after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    // Moves the dialog so its centre lands on the window's centre. For example, a 400 by 200
    // dialog (rect centre 199,99) over a window centred at 500,400 goes to 301,301.
    move(window->geometry().center() - rect().center());
}

void TitledDialog::closeWindow() {
    // done() ends a modal run as well as a window opened with open().
    done(QDialog::Rejected);
    close();
}

void TitledDialog::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), ModuleStyle::background());
    painter.fillRect(QRect(0, 0, width(), kTitleBarHeight), QColor(41, 47, 55));
}

void TitledDialog::mousePressEvent(QMouseEvent* event) {
    // The offset is measured from the window's top-left, so a y below 40 means the press was in
    // the title bar.
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TitledDialog::mouseMoveEvent(QMouseEvent* event) {
    // The custom title bar moves the window.
    if ((event->buttons() & Qt::LeftButton) && m_dragOffset.y() < kTitleBarHeight) {
        // Keeps the same offset under the pointer, so the point that was grabbed follows the
        // mouse.
        move(event->globalPosition().toPoint() - m_dragOffset);
    }
}
