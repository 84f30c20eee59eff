/*
 * Toggles the tray status panel and decides when it closes. mouseDown opens a fresh StatusView, or
 * closes the current one. Pointer moves over the icon and the panel, and the panel's loss of
 * activation, feed a PopoverCloseRule, which says whether to close now or when to check again. A
 * single-shot timer runs that deferred check. Every path reads m_hidden: cleanWindow and the
 * current panel's destruction set it, and only open clears it.
 */
#include "shell/StatusBarView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>
#include <chrono>

StatusBarView::StatusBarView(QSystemTrayIcon* icon, StatusView::Commands commands,
                             std::shared_ptr<SleepLock> sleepLock, QObject* parent)
    : QObject(parent), m_icon(icon), m_commands(std::move(commands)),
      m_sleepLock(std::move(sleepLock)) {
    // Single shot: each scheduleCheck restarts it for the rule's next due time.
    m_checkTimer.setSingleShot(true);
    connect(&m_checkTimer, &QTimer::timeout, this, &StatusBarView::runDueCheck);
}

void StatusBarView::mouseDown() {
    if (!m_hidden) {
        cleanWindow();
        return;
    }
    open();
}

void StatusBarView::open() {
    m_hidden = false;
    // Each panel gets a fresh rule, so pointer history from an earlier panel does not count.
    m_rule = PopoverCloseRule();
    auto* view = new StatusView(m_commands, m_sleepLock);
    connect(view, &StatusView::mouseInWindow, this, &StatusBarView::mouseInWindow);
    connect(view, &StatusView::isHiddenWindow, this, &StatusBarView::activationLost);
    connect(view, &StatusView::cleanWindow, this, &StatusBarView::cleanWindow);
    // Closed by the desktop (a window manager's close): the next click opens it again.
    // An earlier panel going later must not mark this one closed.
    connect(view, &QObject::destroyed, this, [this, view] {
        // When the current panel is destroyed, the guarded pointer is either already null or still
        // names it. If it names a newer panel, the older one's destruction leaves m_hidden alone.
        if (m_statusView.isNull() || m_statusView.data() == view) {
            m_hidden = true;
        }
    });
    m_statusView = view;

    // With no tray icon, or one whose geometry is unknown, the cursor position serves as the
    // anchor.
    const QRect iconGeometry = m_icon != nullptr ? m_icon->geometry() : QRect();
    const QPoint cursor = QCursor::pos();
    // Uses the screen under the cursor, else the primary screen. With neither, the area is empty
    // and panelPosition skips all clamping.
    const QScreen* screen = QGuiApplication::screenAt(cursor);
    if (screen == nullptr) {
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

QPoint StatusBarView::panelPosition(const QRect& iconGeometry, const QPoint& cursor,
                                    const QRect& available) {
    // The anchor is just below the icon, at its horizontal centre; the panel is then centred on
    // it.
    const QPoint anchor =
        iconGeometry.isValid()
            ? QPoint(iconGeometry.x() + iconGeometry.width() / 2, iconGeometry.bottom() + 1)
            : cursor;
    QPoint at(anchor.x() - StatusView::kWidth / 2, anchor.y());
    // A panel at the foot of the screen opens above its icon.
    if (available.isValid() && at.y() + StatusView::kHeight > available.bottom()) {
        const int top = iconGeometry.isValid() ? iconGeometry.top() : anchor.y();
        at.setY(top - StatusView::kHeight);
    }
    if (available.isValid()) {
        // std::max keeps the upper bound from falling below the lower one when the panel is larger
        // than the area, so clamp stays valid and the panel sits at the area's left or top edge.
        // An icon near the right edge gets its panel pushed left until the panel's right edge
        // meets available.right().
        at.setX(std::clamp(at.x(), available.left(),
                           std::max(available.left(), available.right() + 1 - StatusView::kWidth)));
        at.setY(
            std::clamp(at.y(), available.top(),
                       std::max(available.top(), available.bottom() + 1 - StatusView::kHeight)));
    }
    return at;
}

void StatusBarView::cleanWindow() {
    m_hidden = true;
    // Any pending check is dropped together with the panel.
    m_checkTimer.stop();
    if (m_statusView) {
        m_statusView->close();
    }
}

void StatusBarView::mouseEntered() {
    m_rule.pointerOverIcon(true, m_now());
}

void StatusBarView::mouseExited() {
    m_rule.pointerOverIcon(false, m_now());
    // Leaving the icon or the panel may start a delayed close, so the rule's next due time is
    // scheduled; entering the icon only records the fact.
    scheduleCheck();
}

void StatusBarView::mouseInWindow(bool inside) {
    m_rule.pointerOverPanel(inside, m_now());
    scheduleCheck();
}

void StatusBarView::activationLost() {
    // The rule decides whether losing activation closes the panel; while it is hidden, nothing
    // happens.
    if (!m_hidden && m_rule.activationLost()) {
        cleanWindow();
    }
}

void StatusBarView::scheduleCheck() {
    if (const auto due = m_rule.pendingCheck()) {
        // The due time may already have passed; a negative wait becomes 0 and the timer fires at
        // once.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*due - m_now());
        m_checkTimer.start(std::max<int>(0, static_cast<int>(wait.count())));
    }
}

void StatusBarView::runDueCheck() {
    // The rule is asked again when the timer fires, and the panel closes only if the rule agrees
    // at that moment.
    if (!m_hidden && m_rule.check(m_now())) {
        cleanWindow();
    }
}
