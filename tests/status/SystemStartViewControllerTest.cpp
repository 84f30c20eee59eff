/*
 * Builds the dashboard screen against a faked machine and checks its labels, its timed refresh,
 * its shortcut buttons, its power actions and its popovers. Machine fills a TempTree with system
 * files and puts fake programs first on PATH, which record every command they are run with. Power
 * requests go either to a fake logind or to a RecordingPower wired in through ScopedPlatform. The
 * screen reads its probes when it is built and again on its timer, so tests that change files poll
 * with QTRY for the next figure.
 */
#include "status/gui/SystemStartViewController.h"

#include "fakes/devices/FakeLogind.h"
#include "fakes/devices/RecordingPower.h"
#include "status/MachineIdentity.h"
#include "status/gui/DashboardBar.h"
#include "status/gui/SystemItemView.h"
#include "support/FakeProgram.h"
#include "support/ScopedPlatform.h"
#include "support/TempTree.h"
#include "ui/BrightnessPopover.h"
#include "ui/PowerQuestionDialog.h"
#include "ui/VolumePopover.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Both CPUs get the same columns, so each reads the same load.
void writeStat(TempTree& tree, const std::string& columns) {
    tree.write("sysroot/proc/stat",
               "cpu  0 0 0 0\ncpu0 " + columns + "\ncpu1 " + columns + "\nbtime 1\n");
}

// A laptop with two CPUs, 8 GiB of memory of which 6 GiB are available, an empty battery,
// no NetworkManager, no Bluetooth radio and GNOME Settings as the only settings program.
struct Machine {
    TempTree tree;
    FakePrograms programs{tree};

    Machine() {
        tree.write("sysroot/sys/class/dmi/id/product_name", "20QDCTO1WW\n");
        // Chassis type 10 reads as portable, which picks the portable machine picture.
        tree.write("sysroot/sys/class/dmi/id/chassis_type", "10\n");
        tree.write("sysroot/etc/os-release",
                   "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\n");
        writeStat(tree, "100 0 100 800");
        // 8388608 kB is 8 GiB and 6 GiB of it is available, so 2 GiB, or 25 %, is in use.
        tree.write("sysroot/proc/meminfo",
                   "MemTotal: 8388608 kB\nMemFree: 2097152 kB\nMemAvailable: 6291456 kB\n");
        tree.write("sysroot/proc/vmstat", "pgpgin 0\n");
        tree.write("sysroot/sys/class/power_supply/BAT0/type", "Battery\n");
        tree.write("sysroot/sys/class/power_supply/BAT0/capacity", "0\n");
        tree.setEnv("PATH", (tree.root() / "fakebin").string() + ":/usr/bin:/bin");
        // The disk utility fails, which forces the file-system fallback.
        programs.add("lsblk", "exit 1");
        programs.add("gnome-control-center", "");
        // The network tool prints nothing, and the screen reads that as no Wi-Fi.
        programs.add("nmcli", "");
    }
};

} // namespace

class SystemStartViewControllerTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheMachineAndItsFigures() {
        Machine machine;
        SystemStartViewController screen;
        QVERIFY(screen.isCanClick());
        QCOMPARE(screen.osNameLabel()->text(), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
        QCOMPARE(screen.versionLabel()->text(), QStringLiteral("Version 12"));
        QCOMPARE(screen.machinePicture(MachineIdentity()), QStringLiteral("ic_macbook"));
        // The refresh timer runs every 3 seconds, starting at construction.
        QCOMPARE(screen.timer()->interval(), 3000);
        QVERIFY(screen.timer()->isActive());
        // The info button sits 10 points after the end of the system's name.
        const QLabel* os = screen.osNameLabel();
        QCOMPARE(screen.infoButton()->x(),
                 os->x() + os->fontMetrics().horizontalAdvance(os->text()) + 10);

        // 8 GiB in the decimal units of every other size.
        QCOMPARE(screen.itemMen()->totleSizeLabel()->text(), QStringLiteral("8.59 GB"));
        // With 2 of 8 GiB used, the low label and the bar both read 25.
        QCOMPARE(screen.itemMen()->lowSizeLabel()->text(), QStringLiteral("25.0%"));
        QCOMPARE(screen.itemMen()->systemSPro()->value(), 25.0);
        // An empty battery reads 0 %, with the bar of what is used up full.
        QCOMPARE(screen.itemBet()->lowSizeLabel()->text(), QStringLiteral("0%"));
        QCOMPARE(screen.itemBet()->totleSizeLabel()->text(), QStringLiteral("100%"));
        QCOMPARE(screen.itemBet()->systemSPro()->value(), 100.0);

        // The first figure covers the second after the screen was built, not the instant:
        // each CPU busy for 25 of 100 ticks in it.
        writeStat(machine.tree, "115 10 100 875");
        // On each CPU, busy goes from 200 to 225 while the total goes from 1000 to 1100.
        QTRY_COMPARE_WITH_TIMEOUT(screen.itemCpu()->lowSizeLabel()->text(), QStringLiteral("25.0%"),
                                  2500);
        QCOMPARE(screen.itemCpu()->totleSizeLabel()->text(), QStringLiteral("2 CPUs"));
        // A refresh with no ticks since reads 0 %.
        QTRY_VERIFY(!screen.isCpuRunning());
        screen.changeCpuAndMemory();
        QTRY_COMPARE(screen.itemCpu()->lowSizeLabel()->text(), QStringLiteral("0.0%"));

        // The disk utility fails here: the item shows the file system of the root.
        QTRY_VERIFY_WITH_TIMEOUT(screen.itemHd()->totleSizeLabel()->text() != QStringLiteral(" "),
                                 5000);
        QVERIFY(screen.itemHd()->lowSizeLabel()->text().endsWith(QStringLiteral(" Free")));
    }

    void missingProbesLeaveItemsAsTheyWere() {
        TempTree tree;
        SystemStartViewController screen;
        // With no DMI files, the desktop picture is used.
        QCOMPARE(screen.machinePicture(MachineIdentity()), QStringLiteral("ic_imac"));
        QCOMPARE(screen.osNameLabel()->text(), QString());
        // The version label keeps its prefix with no number after it.
        QCOMPARE(screen.versionLabel()->text(), QStringLiteral("Version"));
        QCOMPARE(screen.itemBet()->nameLabel()->text(), QStringLiteral("Battery"));
        QCOMPARE(screen.itemBet()->lowSizeLabel()->text(), QString());
        QCOMPARE(screen.itemMen()->lowSizeLabel()->text(), QString());
        screen.changeCpuAndMemory();
        QTRY_VERIFY(!screen.isCpuRunning());
        // Delivers the finished sample so the empty label is its result and not a pending update.
        QCoreApplication::processEvents();
        QCOMPARE(screen.itemCpu()->lowSizeLabel()->text(), QString());
        // No NetworkManager: Wi-Fi reads as absent, not as on.
        QTRY_COMPARE(screen.wifiButton()->toolTip(), QStringLiteral("Wi-Fi: not available"));
        QVERIFY(!screen.wifiButton()->isEnabled());
        QVERIFY(!screen.isWifi());
    }

    void buttonsRunTheDesktopsCommands() {
        Machine machine;
        SystemStartViewController screen;
        QTRY_COMPARE(screen.wifiButton()->toolTip(), QStringLiteral("Wi-Fi: not available"));
        screen.showWifi(false);
        // showWifi enables the button even though the first probe found no Wi-Fi.
        QVERIFY(screen.wifiButton()->isEnabled());
        // A click acts against the shown state: shown off, it turns Wi-Fi on; shown on, it turns
        // Wi-Fi off.
        screen.wifiButton()->click();
        screen.showWifi(true);
        screen.wifiButton()->click();
        QTRY_VERIFY(machine.programs.calls().find("nmcli radio wifi on\n") != std::string::npos);
        QTRY_VERIFY(machine.programs.calls().find("nmcli radio wifi off\n") != std::string::npos);

        screen.bluetoothButton()->click();
        screen.desktopButton()->click();
        screen.infoButton()->click();
        // Each button opens its own settings panel.
        for (const char* panel : {"bluetooth", "background", "info-overview"}) {
            QTRY_VERIFY(machine.programs.calls().find(std::string("gnome-control-center ") + panel +
                                                      "\n") != std::string::npos);
        }
    }

    void powerButtonsAskLogindAndShowARefusal() {
        for (const bool refuse : {false, true}) {
            Machine machine;
            // The fake logind either grants every request or refuses every request.
            FakeLogind logind(machine.tree, refuse ? "--refuse" : "");
            if (!logind.running()) {
                QSKIP("the fake logind needs dbus-daemon and python3-dbus");
            }
            SystemStartViewController screen;
            // Button 1 suspends at once, with no question.
            screen.powerButton(1)->click();
            QTRY_VERIFY(logind.calls().find("Suspend") != std::string::npos);
            if (refuse) {
                QTRY_VERIFY(!screen.messageLabel()->text().isEmpty());
            } else {
                // On success the label stays empty once the power task has ended and its events
                // have been delivered.
                QTRY_VERIFY(!screen.isPowerRunning());
                QCoreApplication::processEvents();
                QVERIFY(screen.messageLabel()->text().isEmpty());
            }
        }
    }

    void powerCommandsThatEndTheSessionAskFirst() {
        using Action = PowerControl::Action;
        const struct {
            int button;
            Action action;
            const char* question;
        } cases[] = {
            {0, Action::ShutDown, "Shut down this computer now?"},
            {2, Action::Restart, "Restart this computer now?"},
            {3, Action::LogOut, "Log out now?"},
        };
        for (const auto& c : cases) {
            Machine machine;
            RecordingPower power;
            ScopedPlatform platform(RecordingPower::wired(&power));
            SystemStartViewController screen;

            // A click only asks; Cancel leaves the machine running.
            screen.powerButton(c.button)->click();
            // QPointer turns null when the dialog is deleted, which is how Cancel is shown to
            // destroy it.
            QPointer<PowerQuestionDialog> question = screen.powerQuestion();
            QVERIFY2(question, c.question);
            QCOMPARE(question->questionLabel()->text(), QString::fromLatin1(c.question));
            // The warning starts at the full countdown.
            QVERIFY(question->warningLabel()->text().endsWith(QStringLiteral(" 60 seconds.")));
            question->cancelButton()->click();
            // The question is gone with its countdown: nothing acts later.
            QTRY_VERIFY(question.isNull());
            QVERIFY(power.askedCount() == 0);

            // A second click asks again; the act's own button goes ahead at once.
            screen.powerButton(c.button)->click();
            QVERIFY(screen.powerQuestion() != nullptr);
            QVERIFY(power.askedCount() == 0);
            screen.powerQuestion()->actButton()->click();
            QTRY_VERIFY(power.askedOnly(c.action));
        }
    }

    void anUnansweredQuestionActsWhenTheCountdownEnds() {
        Machine machine;
        RecordingPower power;
        ScopedPlatform platform(RecordingPower::wired(&power));
        SystemStartViewController screen;
        screen.powerButton(0)->click();
        PowerQuestionDialog* question = screen.powerQuestion();
        QVERIFY(question != nullptr);
        // kSeconds − 1 ticks leave one second on the countdown.
        for (int second = 1; second < PowerCountdown::kSeconds; ++second) {
            question->tick();
        }
        QCOMPARE(question->warningLabel()->text(),
                 QStringLiteral("The computer will shut down automatically in 1 second."));
        // Waiting 50 ms shows that nothing was requested while a second remains.
        QTest::qWait(50);
        QVERIFY(power.askedCount() == 0);
        // Its own timer counts the last second.
        question->timer()->setInterval(1);
        QTRY_VERIFY(power.askedOnly(PowerControl::Action::ShutDown));
        // It acts once, and the question is gone.
        QTRY_VERIFY(screen.powerQuestion() == nullptr);
        QTRY_VERIFY(!screen.isPowerRunning());
        // Exactly one request was made, and the dialog is gone.
        QCOMPARE(power.askedCount(), 1u);
    }

    void volumeIconAndOnePopoverAtATime() {
        // Volumes below 0.01 show the muted icon.
        const std::pair<double, const char*> icons[] = {{0, "ic_volume_disable"},
                                                        {0.009, "ic_volume_disable"},
                                                        {0.01, "ic_volume"},
                                                        {1, "ic_volume"}};
        for (const auto& [volume, icon] : icons) {
            QCOMPARE(SystemStartViewController::volumeIconName(volume), QLatin1String(icon));
        }

        Machine machine;
        SystemStartViewController screen;
        screen.show();
        screen.brightnessButton()->click();
        QWidget* open = screen.attachedWindow();
        QVERIFY(open != nullptr);
        QVERIFY(open->isVisible());
        // Popovers open at 80 % opacity.
        QCOMPARE(open->windowOpacity(), 0.8);
        // A second shortcut pressed while a popover is open is ignored: the same window stays,
        // still holding the brightness content.
        screen.volumeButton()->click();
        QCOMPARE(screen.attachedWindow(), open);
        QVERIFY(open->findChild<BrightnessPopover*>() != nullptr);
        QVERIFY(open->findChild<VolumePopover*>() == nullptr);

        QPointer<QWidget> closing = open;
        // The screen clears its pointer at once, but the widget is deleted later, so its QPointer
        // is polled.
        screen.mouseExitForPopVC();
        QVERIFY(screen.attachedWindow() == nullptr);
        QTRY_VERIFY(closing.isNull());
        // Once the first has closed, another popover can open.
        screen.volumeButton()->click();
        QVERIFY(screen.attachedWindow() != nullptr);
    }

    // A popover never stays behind: Escape, a click elsewhere and leaving the screen close it,
    // and it stands clear of its own icon and the next one.
    void popoversCloseOnEscapeAClickElsewhereAndAModuleSwitch() {
        const std::function<void(SystemStartViewController&)> closers[] = {
            [](SystemStartViewController& screen) {
                QTest::keyClick(screen.attachedWindow(), Qt::Key_Escape);
            },
            [](SystemStartViewController& screen) {
                // Through the window, as the desktop delivers it: that is where popups close.
                QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
            },
            [](SystemStartViewController& screen) { screen.hide(); },
        };
        for (const auto& close : closers) {
            // The closer's index, printed if its case fails.
            const QByteArray which = QByteArray::number(&close - closers);
            Machine machine;
            SystemStartViewController screen;
            screen.show();
            // Waits until the screen is exposed, so key and mouse events reach a real window.
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            screen.volumeButton()->click();
            QPointer<QWidget> open = screen.attachedWindow();
            QVERIFY(open != nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(open));

            close(screen);

            QVERIFY2(screen.attachedWindow() == nullptr, which.constData());
            QTRY_VERIFY(open.isNull());
        }

        // Two shortcut buttons side by side, as on the dashboard.
        const QRect button(445, 546, 30, 30);
        const QRect next = button.translated(56, 0);
        // Places a 32×130 popover for a 30-pixel button at the dashboard's position.
        const QRect place(SystemStartViewController::popoverPlace(button, {32, 130}),
                          QSize(32, 130));
        QVERIFY(!place.intersects(button));
        QVERIFY(!place.intersects(next));
        // The popover is centred over its button to within one pixel.
        QVERIFY(std::abs(place.center().x() - button.center().x()) <= 1);
    }

    void barWidthAndColour() {
        const struct {
            double value;
            double width;
            QColor colour;
        } cases[] = {
            {0, 0, {128, 239, 209}},      {39.9, 99.75, {128, 239, 209}},
            {40, 100, {116, 192, 252}},   {75.1, 187.75, {116, 192, 252}},
            {75.2, 188, {252, 137, 127}}, {89.9, 224.75, {252, 137, 127}},
            {90, 225, {188, 93, 42}},     {99.5, 248.75, {188, 93, 42}},
            {99.7, 250, {188, 93, 42}},   {140, 250, {188, 93, 42}},
            {-5, 0, {128, 239, 209}},
        };
        for (const auto& item : cases) {
            // Width is 2.5 per point, clamped to 0..250, except that between 99.5 and 99.7 it
            // jumps to the full 250. The colour is chosen from the width and changes at 100, 188
            // and 225; for example 75.1 gives 187.75 in the second colour, and 75.2 gives 188 in
            // the third.
            const double width = DashboardBar::barWidth(item.value);
            QCOMPARE(width, item.width);
            QCOMPARE(DashboardBar::barColor(width), item.colour);
        }
    }
};

QTEST_MAIN(SystemStartViewControllerTest)
#include "SystemStartViewControllerTest.moc"
