#pragma once

#include "tray/PopoverCloseRule.h"
#include "tray/gui/TrayPanel.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <functional>
#include <memory>

class QSystemTrayIcon;
class SleepLock;

// The tray icon's side of the panel: a click on the icon opens a fresh panel below it (near
// the pointer where the desktop does not tell where the icon is, as on Wayland) and a second
// click closes it; the panel also closes by itself by the pointer rule. Main thread only.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    using Clock = PopoverCloseRule::Clock;

    TrayIcon(QSystemTrayIcon* icon, TrayPanel::Commands commands,
             std::shared_ptr<SleepLock> sleepLock, QObject* parent = nullptr);

    // A click on the icon.
    void mouseDown();
    // Pointer over the icon; desktops that report it call these.
    void mouseEntered();
    void mouseExited();
    void cleanWindow();

    bool isHiddenWindow() const { return m_hidden; }
    TrayPanel* statusView() const { return static_cast<TrayPanel*>(m_statusView.data()); }
    // Where a panel opens for an icon at iconGeometry (empty when unknown) on a screen with
    // the given available area, the pointer at cursor.
    static QPoint panelPosition(const QRect& iconGeometry, const QPoint& cursor,
                                const QRect& available);

    // Tests drive the close rule with their own clock.
    void setClock(std::function<Clock::time_point()> now) { m_now = std::move(now); }
    void runDueCheck();

private:
    void open();
    void mouseInWindow(bool inside);
    void activationLost();
    void scheduleCheck();

    QSystemTrayIcon* m_icon;
    TrayPanel::Commands m_commands;
    std::shared_ptr<SleepLock> m_sleepLock;
    // A QWidget guard: it is read while a panel's destructor runs, when the object is no
    // longer a TrayPanel.
    QPointer<QWidget> m_statusView;
    bool m_hidden = true;
    PopoverCloseRule m_rule;
    QTimer m_checkTimer;
    std::function<Clock::time_point()> m_now = &Clock::now;
};
