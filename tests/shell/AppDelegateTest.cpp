/*
 * Qt Test cases that drive the application delegate through a ShellFixture: launching, closing,
 * quitting, reopening, tray power commands, following the colour scheme, help addresses and
 * writing screenshots. Each test builds a fresh fixture; many first set up a TempTree for
 * environment variables and files, and a ScopedPlatform wired to a RecordingPower, so power
 * requests are recorded by the test. The helpers in the anonymous namespace open the tray panel
 * and click a command, wait for worker jobs, wait for an active window and find the quit notice.
 * shell.quits counts quit requests, and most assertions about quitting compare it.
 */
#include "ShellFixture.h"
#include "common/Job.h"
#include "common/MakerLinks.h"
#include "fakes/devices/RecordingPower.h"
#include "shell/MainWindow.h"
#include "shell/ScreenshotWriter.h"
#include "shell/TitleBar.h"
#include "shell/TitleBarButton.h"
#include "support/HeldJob.h"
#include "support/LogCapture.h"
#include "support/ScopedPlatform.h"
#include "support/TempTree.h"
#include "tray/gui/TrayIcon.h"
#include "tray/gui/TrayPanel.h"
#include "ui/PowerQuestionDialog.h"

#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QtTest>

// Stands in for the desktop's URL handler.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // URLs in the order open received them; tests compare the whole list, so order and repeats
    // both count.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by the name passed to setUrlHandler, so renaming it breaks
    // that lookup.
    void open(const QUrl& url) { opened.append(url); }
};

namespace {
// Opens the tray panel and clicks one of its commands.
void clickTrayCommand(ShellFixture& shell, const char* name) {
    // A QVERIFY failure inside this helper returns only from the helper, not from the calling
    // test.
    TrayIcon* tray = shell.delegate.statusBarView();
    // Opening the panel creates or shows statusView, which is checked for null before its buttons
    // are used.
    tray->mouseDown();
    QVERIFY(tray->statusView() != nullptr);
    QPushButton* button = tray->statusView()->commandButton(QString::fromLatin1(name));
    // The command name is the failure message, so a report says which button was missing or
    // disabled.
    QVERIFY2(button != nullptr && button->isEnabled(), name);
    button->click();
}

// The panel's switch reads and the power command run on workers through the test's platform:
// let them end while it is still in place.
void settle() {
    // Polls Job::anyRunning for up to 10000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(!Job::anyRunning(), 10000);
}

// Launches and then waits until the window is active, for tests whose key presses or reopen
// behaviour depend on focus.
void launchActive(ShellFixture& shell) {
    shell.delegate.applicationDidFinishLaunching();
    QVERIFY(QTest::qWaitForWindowActive(shell.delegate.window));
}

// Returns the first QMessageBox child of the main window, or null when none has been created.
QMessageBox* quitNotice(const ShellFixture& shell) {
    return shell.delegate.window->findChild<QMessageBox*>();
}
} // namespace

class AppDelegateTest : public QObject {
    Q_OBJECT
private slots:
    void launchShowsWindowWithInstantToolTips() {
        ShellFixture shell;
        shell.delegate.applicationDidFinishLaunching();
        QVERIFY(shell.delegate.window->isVisible());
        QVERIFY(shell.delegate.isOpenMainWindow);
        // 1090 by 642 is the launch size; the screenshot test expects the same size.
        QCOMPARE(shell.delegate.window->size(), QSize(1090, 642));
        // A wake-up delay of 0 makes tool tips appear at once.
        QCOMPARE(qApp->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
        QVERIFY(shell.delegate.statusItem != nullptr);
        QVERIFY(!shell.delegate.statusItem->icon().isNull());
    }

    void trayRestartAndShutDownAskFirst() {
        // One row per tray command; each pass builds its own tree, platform and fixture, so
        // nothing carries over between rows.
        const struct {
            const char* button;
            PowerControl::Action action;
            const char* question;
        } cases[] = {
            {"Restart", PowerControl::Action::Restart, "Restart this computer now?"},
            {"Shut Down", PowerControl::Action::ShutDown, "Shut down this computer now?"},
        };
        for (const auto& c : cases) {
            TempTree tree;
            // Points the system bus address at a path inside the temporary tree instead of the
            // machine's bus.
            tree.setEnv("DBUS_SYSTEM_BUS_ADDRESS",
                        "unix:path=" + (tree.root() / "no-bus").string());
            RecordingPower power;
            // Declared before the fixture, so it is destroyed after it and is still in place while
            // the shell tears down.
            ScopedPlatform platform(RecordingPower::wired(&power));
            ShellFixture shell;
            shell.delegate.addMenuBar();

            // First pass: ask, then cancel; no power request may reach the recorder at any point.
            clickTrayCommand(shell, c.button);
            QPointer<PowerQuestionDialog> question = shell.delegate.powerQuestion();
            QVERIFY2(question, c.button);
            QCOMPARE(question->questionLabel()->text(), QString::fromLatin1(c.question));
            QTRY_VERIFY(shell.delegate.statusBarView()->isHiddenWindow());
            // Gives a request that is already queued 50 ms to arrive before asserting that none
            // came.
            QTest::qWait(50);
            QVERIFY(power.askedCount() == 0);
            question->cancelButton()->click();
            // The QPointer becomes null once the dialog is destroyed, which proves cancel
            // dismisses it.
            QTRY_VERIFY(question.isNull());
            QVERIFY(power.askedCount() == 0);

            // Second pass: confirming must produce exactly the row's action.
            clickTrayCommand(shell, c.button);
            QVERIFY(shell.delegate.powerQuestion() != nullptr);
            shell.delegate.powerQuestion()->actButton()->click();
            QTRY_VERIFY(power.askedOnly(c.action));
            settle();
        }
    }

    // The panel's sleep goes at once: it loses no work.
    void traySleepRunsWithoutAQuestion() {
        TempTree tree;
        RecordingPower power;
        ScopedPlatform platform(RecordingPower::wired(&power));
        ShellFixture shell;
        shell.delegate.addMenuBar();
        // No dialog is expected; the recorder gets the Sleep action directly.
        clickTrayCommand(shell, "Sleep");
        QTRY_VERIFY(power.askedOnly(PowerControl::Action::Sleep));
        QVERIFY(shell.delegate.powerQuestion() == nullptr);
        settle();
    }

    // With a tray icon to lead back, closing only hides the window.
    void closingOnlyHidesTheWindow_data() {
        QTest::addColumn<bool>("fromTitleBar");
        // Both ways of closing, the title bar's close button and a close request as a window
        // manager would send, must behave the same.
        QTest::newRow("close button") << true;
        QTest::newRow("window manager") << false;
    }
    void closingOnlyHidesTheWindow() {
        QFETCH(bool, fromTitleBar);
        ShellFixture shell;
        shell.delegate.applicationDidFinishLaunching();
        // Selecting entry 4 first lets the test check that reopening keeps the screen and
        // selection instead of starting over.
        shell.click(4);

        if (fromTitleBar) {
            QTest::mouseClick(shell.delegate.window->findChild<TitleBar*>()->closeButton(),
                              Qt::LeftButton);
        } else {
            shell.delegate.window->close();
        }

        QVERIFY(!shell.delegate.window->isVisible());
        QVERIFY(!shell.delegate.isOpenMainWindow);
        // Quit-on-last-window is off, so hiding the only window does not end the event loop.
        QVERIFY(!QApplication::quitOnLastWindowClosed());
        QCOMPARE(shell.quits, 0);
        shell.delegate.showMainWindow();
        QCOMPARE(shell.visibleScreen(), 4);
        QCOMPARE(shell.selectedEntry(), 4);
    }

    // The menu says Ctrl+Q quits; with a tray it must not merely put the window away.
    void controlQQuitsWhereverTheFocusIs() {
        ShellFixture shell;
        launchActive(shell);
        // The click moves focus into the module's screen; the shortcut must still quit from there.
        shell.click(4);

        QTest::keyClick(shell.delegate.window, Qt::Key_Q, Qt::ControlModifier);

        QCOMPARE(shell.quits, 1);
    }

    // Without a tray a hidden window would leave an invisible process: closing quits.
    void closingWithoutATrayQuits() {
        ShellFixture shell;
        // Set before launch so the delegate sees no tray when it starts.
        shell.trayAvailable = false;
        launchActive(shell);

        QTest::mouseClick(shell.delegate.window->findChild<TitleBar*>()->closeButton(),
                          Qt::LeftButton);

        QCOMPARE(shell.quits, 1);
        QVERIFY(!shell.delegate.window->isVisible());
        // No job is running, so it quits at once without a notice.
        QVERIFY(quitNotice(shell) == nullptr);
    }

    void closingWithoutATrayWaitsForTheRunningJob() {
        ShellFixture shell;
        shell.trayAvailable = false;
        launchActive(shell);
        // HeldJob keeps a job running until finish is called, so the quit has to wait.
        HeldJob scan;

        shell.delegate.window->close();

        QCOMPARE(shell.quits, 0);
        QMessageBox* notice = quitNotice(shell);
        QVERIFY(notice != nullptr);
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(notice->text(),
                 QStringLiteral("Tidewell will quit when the current task has finished."));
        QTest::mouseClick(notice->button(QMessageBox::Ok), Qt::LeftButton);
        // Dismissing the notice hides the window, but the quit still waits for the job.
        QTRY_VERIFY(!shell.delegate.window->isVisible());
        QCOMPARE(shell.quits, 0);

        // A job that starts while the news of the first one's end is on its way counts too.
        scan.finish();
        // The new job starts before the queued end of the first job is handled, so when that news
        // arrives a job is still running and no quit happens.
        HeldJob next;
        QCoreApplication::processEvents();
        QCOMPARE(shell.quits, 0);
        next.finish();
        // The quit comes only after the last running job ends; QTRY_COMPARE polls until then.
        QTRY_COMPARE(shell.quits, 1);
    }

    // Opening the window again while a quit waits for a job means the user stays.
    void reopeningCallsOffAWaitingQuit() {
        ShellFixture shell;
        shell.trayAvailable = false;
        launchActive(shell);
        HeldJob scan;
        // Closing without a tray while a job runs starts a waiting quit and shows the notice.
        shell.delegate.closeWindow();
        QTRY_VERIFY(quitNotice(shell) != nullptr && quitNotice(shell)->isActiveWindow());

        QVERIFY(shell.delegate.applicationShouldHandleReopen());
        QTest::mouseClick(quitNotice(shell)->button(QMessageBox::Ok), Qt::LeftButton);
        // The job ends after the reopen, yet quits stays 0 because the reopen cancelled the
        // waiting quit.
        scan.finish();
        QCoreApplication::processEvents();

        QCOMPARE(shell.quits, 0);
        QVERIFY(shell.delegate.window->isVisible());
    }

    // A second launch puts the window away only when the user is looking at it.
    void reopenBringsTheWindowForward_data() {
        // before is the window state before reopening: hidden by closeWindow, behind another
        // active window, or active as launched.
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("visibleAfter");
        QTest::newRow("hidden: shown") << "hidden" << true << true;
        QTest::newRow("behind another window: raised") << "behind" << true << true;
        QTest::newRow("behind, no tray: raised") << "behind" << false << true;
        // Only an active window with a tray is hidden; without a tray there is nothing to return
        // to, so it stays.
        QTest::newRow("active: hidden to the tray") << "active" << true << false;
        QTest::newRow("active, no tray: stays") << "active" << false << true;
    }
    void reopenBringsTheWindowForward() {
        QFETCH(QString, before);
        QFETCH(bool, tray);
        QFETCH(bool, visibleAfter);
        ShellFixture shell;
        shell.trayAvailable = tray;
        launchActive(shell);
        // Only shown in the behind rows; in the other rows it stays hidden and does not take
        // focus.
        QWidget other;
        if (before == QLatin1String("hidden")) {
            shell.delegate.closeWindow();
        } else if (before == QLatin1String("behind")) {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }

        // Reopen returns true in every row, whatever it does to the window.
        QVERIFY(shell.delegate.applicationShouldHandleReopen());

        QCOMPARE(shell.quits, 0);
        QCOMPARE(shell.delegate.window->isVisible(), visibleAfter);
        QCOMPARE(shell.delegate.isOpenMainWindow, visibleAfter);
        if (visibleAfter) {
            QVERIFY(QTest::qWaitForWindowActive(shell.delegate.window));
        }
    }

    void logoFollowsTheColorScheme_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("logo");
        // text is the raw scheme reading, including quotes; an empty reading is treated as light.
        QTest::newRow("dark") << "'prefer-dark'" << true << "logo_dark";
        QTest::newRow("light") << "'prefer-light'" << false << "logo_light";
        QTest::newRow("absent") << "" << false << "logo_light";
    }
    void logoFollowsTheColorScheme() {
        QFETCH(QString, text);
        QFETCH(bool, dark);
        QFETCH(QString, logo);
        LogCapture log;
        ShellFixture shell;
        // The reading is set before addMenuBar, after which the logo is checked.
        shell.colorScheme.reading = {text, dark};
        shell.delegate.addMenuBar();
        QCOMPARE(shell.delegate.logoName(), logo);
        // The log line is "--" followed by the raw reading, e.g. "--'prefer-dark'", or just "--"
        // for the empty row.
        QVERIFY(log.contains("--" + text.toStdString()));
    }

    void logoChangeIsFollowedWithoutRestart() {
        LogCapture log;
        ShellFixture shell;
        shell.colorScheme.reading = {QStringLiteral("'prefer-dark'"), true};
        shell.delegate.addMenuBar();
        QCOMPARE(shell.delegate.logoName(), QStringLiteral("logo_dark"));

        // An announced change must switch the logo without rebuilding the menu bar.
        shell.colorScheme.announce({QStringLiteral("'default'"), false});
        QCOMPARE(shell.delegate.logoName(), QStringLiteral("logo_light"));
        const std::vector<std::string> lines = log.lines();
        // Three lines: the first reading, then the change notice and the new reading.
        QCOMPARE(lines.size(), size_t(3));
        QCOMPARE(lines.at(1), std::string("Dark mode changed"));
        QCOMPARE(lines.at(2), std::string("--'default'"));

        // Switching back checks that changes keep being followed after the first one.
        shell.colorScheme.announce({QStringLiteral("'prefer-dark'"), true});
        QCOMPARE(shell.delegate.logoName(), QStringLiteral("logo_dark"));
    }

    // The tray panel opens in the scheme the desktop shows now, and its Settings command says
    // so when there is no settings application.
    void trayPanelFollowsTheSchemeAndExplainsAMissingSettingsApp() {
        TempTree tree;
        // PATH holds only an empty directory, so no settings program can be found on it.
        tree.setEnv("PATH", tree.mkdir("empty-path").string());
        ShellFixture shell;
        shell.colorScheme.reading = {QStringLiteral("'prefer-dark'"), true};
        shell.delegate.addMenuBar();
        const auto panelFill = [&shell] {
            shell.delegate.statusBarView()->mouseDown();
            TrayPanel* panel = shell.delegate.statusBarView()->statusView();
            // Samples one pixel near the panel's top edge; lightness below 100 counts as dark,
            // above 200 as light.
            return panel->grab().toImage().pixelColor(150, 4);
        };
        QVERIFY(panelFill().lightness() < 100);
        // Another mouseDown on the tray icon before the scheme change; the next panelFill then
        // opens the panel and grabs it after the announce.
        shell.delegate.statusBarView()->mouseDown();

        shell.colorScheme.announce({QStringLiteral("'default'"), false});
        QVERIFY(panelFill().lightness() > 200);

        // The panel is open from the last panelFill, so its Settings button can be clicked
        // directly.
        QTest::mouseClick(
            shell.delegate.statusBarView()->statusView()->commandButton(QStringLiteral("Settings")),
            Qt::LeftButton);
        QMessageBox* notice = nullptr;
        // The notice is found among top-level widgets by object name and visibility; if several
        // match, the last one wins.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("noSettingsNotice") && top->isVisible()) {
                notice = qobject_cast<QMessageBox*>(top);
            }
        }
        QVERIFY(notice != nullptr);
        QCOMPARE(notice->text(),
                 QStringLiteral("No settings application was found on this desktop."));
        // Closed so the notice does not stay open after the test.
        notice->close();
    }

    void helpCommandsOpenTheSettingsAddresses_data() {
        QTest::addColumn<QString>("english");
        // english is the body of the "en" dictionary written into the plist; opened lists the URLs
        // expected, in call order.
        QTest::addColumn<QList<QUrl>>("opened");
        QTest::newRow("both addresses")
            << QStringLiteral("<key>SupportTeam</key><string>https://support.example.test/</string>"
                              "<key>OnlineHelp</key><string>https://help.example.test/</string>")
            << QList<QUrl>({QUrl(QStringLiteral("https://support.example.test/")),
                            QUrl(QStringLiteral("https://help.example.test/"))});
        // An empty dictionary has no address, so neither command opens anything.
        QTest::newRow("no address") << QString() << QList<QUrl>();
    }

    void helpCommandsOpenTheSettingsAddresses() {
        QFETCH(QString, english);
        QFETCH(QList<QUrl>, opened);
        TempTree tree;
        // LANGUAGE selects the "en" dictionary, and TIDEWELL_RESOURCES points at the directory
        // just written.
        tree.setEnv("LANGUAGE", "en");
        tree.write("res/StringMessage.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                   "<key>en</key><dict>" +
                       english.toStdString() + "</dict></dict></plist>");
        tree.setEnv("TIDEWELL_RESOURCES", (tree.root() / "res").string());
        UrlRecorder recorder;
        // Registered before the fixture is built, so https addresses go to the recorder.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        ShellFixture shell;

        // Support first, then help, matching the order of the expected list.
        shell.delegate.supportCenterAction();
        shell.delegate.onlineHelp();

        // Removed before the comparison, so a failing QCOMPARE, which returns, still leaves no
        // handler registered.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(recorder.opened, opened);
    }

    void screenshotsShowEachModuleInTurn() {
        TempTree tree;
        const QString dir = QString::fromStdString((tree.root() / "shots").string());
        ShellFixture shell;
        QString error;
        // write reports failure through its return value and fills error, which becomes the
        // failure message.
        QVERIFY2(ScreenshotWriter::write(shell.delegate, dir, &error), qPrintable(error));
        const QStringList expected = {QStringLiteral("00-system-status.png"),
                                      QStringLiteral("01-junk-cleaner.png"),
                                      QStringLiteral("02-uninstaller.png"),
                                      QStringLiteral("03-duplicate-file-cleaner.png"),
                                      QStringLiteral("04-large-old-file-cleaner.png"),
                                      QStringLiteral("05-disk-manager.png"),
                                      QStringLiteral("06-memory-manager.png"),
                                      QStringLiteral("07-startup-items-manager.png"),
                                      QStringLiteral("08-internet-cleaner.png"),
                                      QStringLiteral("09-file-shredder.png")};
        // Each module's first page at the window's size; further states the screens offer
        // come after their first page.
        const QStringList written = QDir(dir).entryList(QDir::Files, QDir::Name);
        // Other files may also be written; only these ten are required, each at the window's size.
        for (const QString& name : expected) {
            QVERIFY2(written.contains(name), qPrintable(name));
            QCOMPARE(QImage(QDir(dir).filePath(name)).size(), QSize(1090, 642));
        }
        // The quit notice is captured on its own and must be narrower than the window.
        const QImage notice(QDir(dir).filePath(QStringLiteral("shell-quit-notice.png")));
        QVERIFY(!notice.isNull());
        QVERIFY(notice.width() < 1090);
        // After writing, the selection is left on entry 9, the last module.
        QCOMPARE(shell.selectedEntry(), 9);
    }
};

// QTEST_MAIN supplies main and the application object; the moc include is needed because Q_OBJECT
// classes are defined in this file.
QTEST_MAIN(AppDelegateTest)
#include "AppDelegateTest.moc"
