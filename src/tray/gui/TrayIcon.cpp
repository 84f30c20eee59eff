/*
 * Opens, positions and closes the tray panel for the tray icon. Each open builds a new TrayPanel,
 * resets the pointer close rule and wires the panel's signals to this object. Pointer moves feed
 * the rule, and a single-shot timer runs the check the rule asks for, closing the panel when the
 * rule says so. m_hidden records whether a panel is showing and decides what a click does.
 */
#include "tray/gui/TrayIcon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>
#include <chrono>

TrayIcon::TrayIcon(QSystemTrayIcon* icon, TrayPanel::Commands commands,
                   std::shared_ptr<SleepLock> sleepLock, QObject* parent)
    : QObject(parent), m_icon(icon), m_commands(std::move(commands)),
      m_sleepLock(std::move(sleepLock)) {
    m_checkTimer.setSingleShot(true);
    connect(&m_checkTimer, &QTimer::timeout, this, &TrayIcon::runDueCheck);
}

void TrayIcon::mouseDown() {
    // A click while a panel is showing closes it, so clicks toggle the panel.
    if (!m_hidden) {
        cleanWindow();
        return;
    }
    open();
}

void TrayIcon::open() {
    m_hidden = false;
    // A fresh rule, so pointer times from an earlier panel do not affect this one.
    m_rule = PopoverCloseRule();
    auto* view = new TrayPanel(m_commands, m_sleepLock);
    connect(view, &TrayPanel::mouseInWindow, this, &TrayIcon::mouseInWindow);
    connect(view, &TrayPanel::isHiddenWindow, this, &TrayIcon::activationLost);
    connect(view, &TrayPanel::cleanWindow, this, &TrayIcon::cleanWindow);
    // Closed by the desktop (a window manager's close): the next click opens it again.
    // An earlier panel going later must not mark this one closed.
    connect(view, &QObject::destroyed, this, [this, view] {
        if (m_statusView.isNull() || m_statusView.data() == view) {
            m_hidden = true;
        }
    });
    m_statusView = view;

    const QRect iconGeometry = m_icon != nullptr ? m_icon->geometry() : QRect();
    const QPoint cursor = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(cursor);
    if (screen == nullptr) {
        // A pointer outside every screen falls back to the primary screen.
        screen = QGuiApplication::primaryScreen();
    }
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    view->move(panelPosition(iconGeometry, cursor, available));
    view->readStates();
    view->show();
    view->raise();
    view->activateWindow();
    view->setFocus(Qt::ActiveWindowFocusReason);
}

QPoint TrayIcon::panelPosition(const QRect& iconGeometry, const QPoint& cursor,
                               const QRect& available) {
    // The anchor is the icon's bottom centre, or the cursor when the desktop gives no icon
    // geometry.
    const QPoint anchor =
        iconGeometry.isValid()
            ? QPoint(iconGeometry.x() + iconGeometry.width() / 2, iconGeometry.bottom() + 1)
            : cursor;
    QPoint at(anchor.x() - TrayPanel::kWidth / 2, anchor.y());
    // A panel at the foot of the screen opens above its icon.
    if (available.isValid() && at.y() + TrayPanel::kHeight > available.bottom()) {
        const int top = iconGeometry.isValid() ? iconGeometry.top() : anchor.y();
        // The panel's bottom edge then sits on the icon's top, or on the cursor when no icon is
        // known.
        at.setY(top - TrayPanel::kHeight);
    }
    if (available.isValid()) {
        // Keeps the panel on the screen. std::max keeps the upper bound at or above the lower one,
        // as std::clamp needs, when the screen is narrower or shorter than the panel.
        at.setX(std::clamp(at.x(), available.left(),
                           std::max(available.left(), available.right() + 1 - TrayPanel::kWidth)));
        at.setY(std::clamp(at.y(), available.top(),
                           std::max(available.top(), available.bottom() + 1 - TrayPanel::kHeight)));
    }
    return at;
}

void TrayIcon::cleanWindow() {
    // Marked hidden before closing, so a due check or a loss of activation during the close does
    // nothing.
    m_hidden = true;
    m_checkTimer.stop();
    if (m_statusView) {
        m_statusView->close();
    }
}

void TrayIcon::mouseEntered() {
    m_rule.pointerOverIcon(true, m_now());
}

void TrayIcon::mouseExited() {
    m_rule.pointerOverIcon(false, m_now());
    scheduleCheck();
}

void TrayIcon::mouseInWindow(bool inside) {
    m_rule.pointerOverPanel(inside, m_now());
    scheduleCheck();
}

void TrayIcon::activationLost() {
    if (!m_hidden && m_rule.activationLost()) {
        cleanWindow();
    }
}

void TrayIcon::scheduleCheck() {
    if (const auto due = m_rule.pendingCheck()) {
        // A due time already past gives a negative wait, which is clamped to 0 so the check runs
        // at once. Starting the timer again replaces any earlier wait.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*due - m_now());
        m_checkTimer.start(std::max<int>(0, static_cast<int>(wait.count())));
    }
}

void TrayIcon::runDueCheck() {
    // A panel already closed since the check was scheduled is not closed again.
    if (!m_hidden && m_rule.check(m_now())) {
        cleanWindow();
    }
}
