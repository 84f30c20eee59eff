/*
 * Qt Test suite for the tray icon and its panel. It covers opening and closing on clicks, the
 * one-second pointer rule, the command buttons, the level panels, where the panel opens, the
 * no-tray launch message and the quick switches. CommandLog replaces every command with a recorder
 * that only appends a name. Tray wires a TrayIcon to a clock field that the test moves by hand.
 * Pointer checks run only when the test calls runDueCheck, so time never passes on its own.
 */
#include "tray/gui/TrayPanel.h"

#include "shell/ShellFixture.h"
#include "support/BuiltResources.h"
#include "support/GSettingsFixture.h"
#include "support/LogCapture.h"
#include "support/TempTree.h"
#include "tray/QuickActions.h"
#include "tray/SleepLock.h"
#include "tray/gui/QuickSwitchesView.h"
#include "tray/gui/TrayIcon.h"

#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Commands that only count what was asked.
struct CommandLog {
    QStringList asked;
    // Each recorder captures this, so the CommandLog must outlive the Commands it hands out.
    TrayPanel::Commands commands() {
        auto record = [this](const char* name) {
            return [this, name] {
                asked << QString::fromLatin1(name);
            };
        };
        TrayPanel::Commands commands;
        commands.showMainWindow = record("main");
        commands.openSettings = record("settings");
        commands.sleep = record("sleep");
        commands.restart = record("restart");
        commands.shutDown = record("shutdown");
        commands.about = record("about");
        commands.checkUpdate = record("update");
        commands.quit = record("quit");
        return commands;
    }
};

// A panel opened from a tray icon the desktop does not place, on a clock the test moves.
struct Tray {
    // log is declared before view, so it is built first and log.commands() can be used in view's
    // initialiser.
    CommandLog log;
    PopoverCloseRule::Clock::time_point now{};
    TrayIcon view{nullptr, log.commands(), nullptr};
    Tray() {
        // The clock returns now, so time moves only when a test adds to it.
        view.setClock([this] { return now; });
    }
    void open() {
        // A click on the icon while it is closed opens a panel, which the next line checks was
        // created.
        view.mouseDown();
        QVERIFY(view.statusView() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(view.statusView()));
    }
};

} // namespace

class TrayPanelTest : public QObject {
    Q_OBJECT
private slots:
    void clicksOpenFreshPanelAndCloseIt() {
        TempTree tree;
        Tray tray;
        tray.open();
        QPointer<TrayPanel> first = tray.view.statusView();
        // A second click closes the panel. It is hidden at once, but the QPointer only turns null
        // once the panel is deleted, so the next line waits.
        tray.view.mouseDown();
        QVERIFY(tray.view.isHiddenWindow());
        QTRY_VERIFY(first.isNull());
        tray.open();
        QVERIFY(!tray.view.isHiddenWindow());
        // Reopening builds a new panel instead of showing the old one again.
        QVERIFY(tray.view.statusView() != first);
    }

    void pointerRuleClosesOneSecondAfterLeaving() {
        TempTree tree;
        Tray tray;
        tray.open();
        TrayPanel* panel = tray.view.statusView();
        // The panel's signal is emitted directly to stand for the pointer entering and leaving.
        emit panel->mouseInWindow(true);
        emit panel->mouseInWindow(false);
        tray.now += 900ms;
        // 900 ms after leaving, the check is not yet due.
        tray.view.runDueCheck();
        QVERIFY(!tray.view.isHiddenWindow());
        // Back within the second: it stays.
        emit panel->mouseInWindow(true);
        // With the pointer inside, even two seconds pass without closing.
        tray.now += 2s;
        tray.view.runDueCheck();
        QVERIFY(!tray.view.isHiddenWindow());
        emit panel->mouseInWindow(false);
        tray.now += 1s;
        tray.view.runDueCheck();
        // Leaving again and waiting the full second closes the panel.
        QVERIFY(tray.view.isHiddenWindow());
        // Closed by the rule, the next click opens it again.
        tray.open();
        QVERIFY(!tray.view.isHiddenWindow());
    }

    void commandsRunAndThoseLeavingThePanelCloseIt() {
        const struct {
            const char* button;
            const char* command;
            bool closes;
        } cases[] = {
            {"Open Tidewell", "main", true},   {"Settings", "settings", true},
            {"About Tidewell", "about", true}, {"Check for Updates", "update", true},
            {"Sleep", "sleep", false},         {"Restart", "restart", true},
            {"Shut Down", "shutdown", true},   {"Quit Tidewell", "quit", false},
        };
        for (const auto& c : cases) {
            TempTree tree;
            Tray tray;
            tray.open();
            QPushButton* button =
                tray.view.statusView()->commandButton(QString::fromLatin1(c.button));
            QVERIFY2(button != nullptr, c.button);
            QTest::mouseClick(button, Qt::LeftButton);
            // Each case uses a fresh Tray, so the log holds exactly the one command clicked.
            QCOMPARE(tray.log.asked, QStringList{QString::fromLatin1(c.command)});
            // Sleep and Quit Tidewell leave the panel open; every other command closes it.
            QCOMPARE(tray.view.isHiddenWindow(), c.closes);
        }
    }

    // A level panel opens above its button, replaces the other one, and goes when the
    // pointer leaves it.
    void levelPanelsOpenAboveTheirButtonsAndLeave() {
        TempTree tree;
        CommandLog log;
        TrayPanel::Commands commands = log.commands();
        std::function<void()> leave;
        // One factory serves both level panels. It keeps the panel's leave callback so the test
        // can call it, and returns a 32 by 130 widget.
        const auto make = [&leave](QWidget* parent, std::function<void()> left) {
            leave = std::move(left);
            auto* panel = new QWidget(parent);
            panel->resize(32, 130);
            return panel;
        };
        commands.makeVolumePanel = make;
        commands.makeBrightnessPanel = make;
        TrayPanel view(commands, nullptr);
        view.show();
        QTest::mouseClick(view.commandButton(QStringLiteral("Volume")), Qt::LeftButton);
        QPointer<QWidget> volume = view.levelPanel();
        QVERIFY(volume != nullptr);
        // The volume panel sits at x 61, with its bottom edge 13 pixels above the foot of the tray
        // panel: y = kHeight - 13 - 130.
        QCOMPARE(volume->geometry(), QRect(61, TrayPanel::kHeight - 13 - 130, 32, 130));
        QTest::mouseClick(view.commandButton(QStringLiteral("Brightness")), Qt::LeftButton);
        // Opening the brightness panel deletes the volume panel.
        QVERIFY(volume.isNull());
        QCOMPARE(view.levelPanel()->x(), 21);
        leave();
        // The level panel goes away after leave is called, maybe not at once, so the check waits;
        // the tray panel itself stays shown.
        QTRY_VERIFY(view.levelPanel() == nullptr);
        QVERIFY(!view.isHidden());
    }

    void panelOpensUnderIconOrPointer() {
        const QRect screen(0, 0, 1920, 1080);
        const struct {
            QRect icon;
            QPoint cursor;
            QPoint expected;
        } cases[] = {
            {QRect(1000, 0, 22, 28), {}, QPoint(1011 - TrayPanel::kWidth / 2, 28)},
            // A panel at the foot of the screen opens above the icon.
            {QRect(1000, 1052, 22, 28),
             {},
             QPoint(1011 - TrayPanel::kWidth / 2, 1052 - TrayPanel::kHeight)},
            // Wayland: no icon geometry, so near the pointer.
            {QRect(), QPoint(600, 30), QPoint(600 - TrayPanel::kWidth / 2, 30)},
            // Never off the screen.
            {QRect(1900, 0, 20, 28), {}, QPoint(1920 - TrayPanel::kWidth, 28)},
        };
        for (const auto& c : cases) {
            // panelPosition is static and needs no window, so placement is tested on its own.
            QCOMPARE(TrayIcon::panelPosition(c.icon, c.cursor, screen), c.expected);
        }
    }

    // Without a tray the window still opens and the application says so once; with one it
    // says nothing.
    void launchSaysOnceWhenNoTray() {
        for (const bool tray : {false, true}) {
            LogCapture log;
            ShellFixture shell;
            // trayAvailable decides whether the shell fixture reports a system tray.
            shell.trayAvailable = tray;
            shell.delegate.applicationDidFinishLaunching();
            QVERIFY(shell.delegate.window->isVisible());
            const auto lines = log.lines();
            // Only exact matches of the whole line are counted, so the message must appear once,
            // word for word.
            const auto said = std::count(lines.begin(), lines.end(),
                                         "No system tray: the tray panel is not available");
            QCOMPARE(said, tray ? 0 : 1);
        }
    }

    // Each switch of the panel changes its desktop setting in a fixture session.
    void switchesChangeTheirSettings() {
        using G = GSettingsFixture;
        const struct {
            QuickSwitchId id;
            std::string_view schema;
            const char* key;
            const char* on;
        } cases[] = {
            {QuickSwitchId::DesktopIcons, G::kDing, "show-home", "false"},
            {QuickSwitchId::DarkMode, G::kInterface, "color-scheme", "'prefer-dark'"},
            {QuickSwitchId::HiddenFiles, G::kGtk4Chooser, "show-hidden", "true"},
            {QuickSwitchId::DoNotDisturb, G::kNotifications, "show-banners", "false"},
            {QuickSwitchId::NightShift, G::kColor, "night-light-enabled", "true"},
            {QuickSwitchId::DockHide, G::kDock, "dock-fixed", "false"},
        };
        TempTree tree;
        useBuiltResources(tree);
        const GSettingsFixture settings(tree, G::allSchemas());
        Tray tray;
        tray.open();
        QuickSwitchesView* quick = tray.view.statusView()->quickActions();
        // statesShown is emitted each time the view shows freshly read states.
        QSignalSpy shown(quick, &QuickSwitchesView::statesShown);
        // Opening the panel reads the states once; the spy waits for that before any click.
        QTRY_COMPARE(shown.count(), 1);
        for (const auto& c : cases) {
            QToolButton* button = quick->button(c.id);
            QVERIFY2(button->isEnabled() && !button->isChecked(), c.key);
            // Each click must give exactly one more statesShown, after which the button shows the
            // new state.
            const qsizetype before = shown.count();
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_COMPARE(shown.count(), before + 1);
            QVERIFY2(button->isChecked(), c.key);
            QCOMPARE(settings.get(c.schema, c.key), std::string(c.on));
        }
        // Sleep prevention without the application's lock is shown unavailable.
        QVERIFY(!quick->button(QuickSwitchId::SleepPrevention)->isEnabled());
    }

    // A switch the desktop refuses says why at once, not on a later hover.
    void aRefusedSwitchSaysWhyAtOnce() {
        // A lock that always refuses, so turning sleep prevention on must fail.
        struct RefusingLock : SleepLock {
            bool acquire() override { return false; }
            void release() override {}
            bool held() const override { return false; }
        };
        TempTree tree;
        useBuiltResources(tree);
        QuickSwitchesView quick(std::make_shared<RefusingLock>());
        quick.show();
        QVERIFY(QTest::qWaitForWindowExposed(&quick));
        QSignalSpy shown(&quick, &QuickSwitchesView::statesShown);
        // refresh reads the states and emits statesShown once they are shown.
        quick.refresh();
        QTRY_COMPARE(shown.count(), 1);
        QToolButton* button = quick.button(QuickSwitchId::SleepPrevention);
        // The button is enabled because a lock exists, even though this one refuses.
        QVERIFY(button->isEnabled());

        QTest::mouseClick(button, Qt::LeftButton);

        // The click leads to a second read and statesShown.
        QTRY_COMPARE(shown.count(), 2);
        QVERIFY(!button->isChecked());
        QVERIFY(!button->toolTip().isEmpty());
        // The tooltip is open right after the refusal and shows the button's error text, with no
        // hover needed.
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), button->toolTip());
    }
};

QTEST_MAIN(TrayPanelTest)
#include "TrayPanelTest.moc"
