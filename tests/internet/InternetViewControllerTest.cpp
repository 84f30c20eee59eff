/*
 * Drives the browser-cleaning screen through Qt Test against a temporary home that holds a Chrome,
 * a Firefox and a snap Chromium profile. Each slot builds a fresh ScreenHome and controller. It
 * starts the scan with the main button or checkOpenBrowser and waits on searchFinished before
 * reading the two tables; a clean waits on cleanFinished instead. Modal dialogs are answered by
 * answerNextDialog, which has to be armed before the call that opens them, because the slots read
 * the answer as soon as that call returns. The running-browsers slot adds real child processes
 * through FakeBrowser, so the close-browsers dialog has processes to name and end.
 */
#include "internet/gui/InternetViewController.h"

#include "internet/BrowserFixtureHome.h"
#include "internet/FakeBrowser.h"
#include "internet/gui/CloseBrowsersDialog.h"
#include "internet/gui/InternetCleanEndDialog.h"
#include "support/AccessibleTicks.h"
#include "support/TestRemoval.h"
#include "ui/CircularIndicator.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Answers the next modal window with answer(window), once it is up.
void answerNextDialog(const std::function<void(QWidget*)>& answer) {
    // The timer polls every 20 ms instead of firing once because the dialog only appears after the
    // caller's next call opens it, and the timer keeps ticking inside whatever event loop that
    // modal dialog runs. With no parent, the timer owns itself.
    auto* timer = new QTimer;
    // The timer is also the connection's context, so the lambda dies with it; deleteLater only
    // takes effect once control is back in an event loop, which limits the helper to the first
    // modal widget it sees.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start(20);
}

// Precondition: the cell must hold an item, because item() gives null for an empty cell and the
// text() call would crash the run instead of failing a comparison.
QString cellText(const QTableWidget* table, int row, int column) {
    return table->item(row, column)->text();
}

// tree is declared before home, so it is built first and outlives it, keeping home's reference to
// it valid. The three profiles made here are why a scan lists exactly three rows.
struct ScreenHome {
    TempTree tree;
    BrowserFixtureHome home{tree};

    ScreenHome() {
        home.chrome();
        home.firefox();
        home.snapChromium();
    }
};

} // namespace

class InternetViewControllerTest : public QObject {
    Q_OBJECT

private slots:
    // The table lists Firefox ESR first and the snap Chromium last, which is not the order the
    // fixture created the profiles in. The right table shows only the selected browser's
    // categories: row 3 reads 800 bytes for Firefox and "2 items (1.50 KB)" once Chrome's row is
    // selected.
    void scanListsEveryBrowserTickedButSavePassword() {
        ScreenHome fixture;
        InternetViewController screen{testRemoval()};
        QCOMPARE(screen.mainButton()->textStr(), QStringLiteral("Scan"));
        QSignalSpy found(&screen, &InternetViewController::searchFinished);
        screen.mainButton()->click();
        QTRY_COMPARE(found.count(), 1);
        QCOMPARE(screen.indePage(), 1);
        QCOMPARE(screen.mainButton()->textStr(), QStringLiteral("Clean"));
        QCOMPARE(screen.leftTableView()->rowCount(), 3);
        QCOMPARE(screen.broSelectIndex(), 0);
        QCOMPARE(cellText(screen.leftTableView(), 0, 1), QStringLiteral("Firefox ESR"));
        QCOMPARE(cellText(screen.leftTableView(), 2, 1), QStringLiteral("Chromium (snap)"));
        QCOMPARE(cellText(screen.rightTableView(), 3, 2), QStringLiteral("1 item (800 bytes)"));
        screen.selectBrowserRow(1);
        QCOMPARE(cellText(screen.leftTableView(), 1, 1), QStringLiteral("Google Chrome"));
        QVERIFY(cellText(screen.rightTableView(), 0, 2).startsWith(QStringLiteral("3 items (")));
        QCOMPARE(cellText(screen.rightTableView(), 3, 2), QStringLiteral("2 items (1.50 KB)"));
        // Save Password says under its name what it takes, and waits for the user's tick.
        QCOMPARE(cellText(screen.rightTableView(), 2, 1),
                 QStringLiteral("Save Password\nTyped search terms; saved logins are kept"));
        QCOMPARE(screen.rightTableView()->item(2, 0)->data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Save Password: unticked"));
        // Rows 0 to 2 read "xx-": the first two categories are ticked and Save Password is not,
        // which agrees with its accessible text above.
        QCOMPARE(accessibleTicks(*screen.rightTableView(), 0, 3), QStringLiteral("xx-"));
        QCOMPARE(cellText(screen.rightTableView(), 0, 1), QStringLiteral("Browsing History"));
        // isSelect 2 is the half-ticked state: every browser starts with its Save Password
        // unticked and its other categories ticked.
        for (const auto& browser : screen.browserArr()) {
            QCOMPARE(browser->isSelect, 2);
        }
        QVERIFY(screen.mainButton()->percentage() <= 0.95);

        // Going back resets both the page and the button's label.
        screen.backHomeButtonAction();
        QCOMPARE(screen.indePage(), 0);
        QCOMPARE(screen.mainButton()->textStr(), QStringLiteral("Scan"));
    }

    // With no browser running, checkOpenBrowser goes straight to the scan.
    void ticksAcrossTheLists() {
        ScreenHome fixture;
        InternetViewController screen{testRemoval()};
        QSignalSpy found(&screen, &InternetViewController::searchFinished);
        screen.checkOpenBrowser();
        QTRY_COMPARE(found.count(), 1);
        screen.selectBrowserRow(1);
        QCOMPARE(screen.broSelectIndex(), 1);
        // Ticking or unticking a category of the shown browser (index 1) leaves it half ticked.
        screen.selectBrowser(false, 0);
        QCOMPARE(screen.browserArr()[1]->isSelect, 2);
        // Half ticked from the start: Save Password waits for the user's tick.
        QCOMPARE(screen.browserArr()[0]->isSelect, 2);
        screen.selectBrowser(false, 99); // beyond the last category: ignored
        // Clicking a half-ticked browser ticks it whole, down to its Save Password category at
        // index 2.
        screen.selectBrowser(true, 1);
        QCOMPARE(screen.browserArr()[1]->isSelect, 1);
        QCOMPARE(screen.browserArr()[1]->chrArr[2]->isSelect, 1);
        screen.selectBrowser(true, 1);
        // A half-ticked browser is ticked by a click and unticked by the next.
        for (int row : {0, 2}) {
            screen.selectBrowser(true, row);
            QCOMPARE(screen.browserArr()[static_cast<std::size_t>(row)]->isSelect, 1);
            screen.selectBrowser(true, row);
        }
        // After each browser has been ticked and then unticked, nothing is left to clean, so the
        // button is disabled. Ticking one browser again enables it.
        QVERIFY(!screen.mainButton()->isEnabled());
        screen.selectBrowser(true, 2);
        QVERIFY(screen.mainButton()->isEnabled());

        // From the keyboard: Down shows the next browser, Space ticks it, Esc goes back.
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.leftTableView()->setFocus();
        // Starting on row 0 makes Down land on row 1; Space then ticks that browser, which was
        // left unticked above.
        screen.leftTableView()->setCurrentCell(0, 1);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Down);
        QCOMPARE(screen.broSelectIndex(), 1);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Space);
        QCOMPARE(screen.browserArr()[1]->isSelect, 1);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
        QCOMPARE(screen.indePage(), 0);
    }

    void runningBrowsersAreNamedAndClosedOnlyWithLeave() {
        ScreenHome fixture;
        // The TryExec lines point at the copies FakeBrowser places under bin, so each desktop
        // entry names one of the child processes started below.
        fixture.home.desktopEntry(
            "sysroot/usr/share/applications/google-chrome.desktop", "Google Chrome",
            "TryExec=" + (fixture.tree.root() / "bin/fakechrome").string() + "\n");
        fixture.home.desktopEntry(
            "sysroot/usr/share/applications/firefox-esr.desktop", "Firefox ESR",
            "TryExec=" + (fixture.tree.root() / "bin/fakefox").string() + "\n");
        // The processes the screen looks at are the machine's own.
        fixture.tree.symlink("/proc", "sysroot/proc");
        FakeBrowser chrome(fixture.tree, "fakechrome");
        FakeBrowser firefox(fixture.tree, "fakefox");
        InternetViewController screen{testRemoval()};
        QString message;
        answerNextDialog([&](QWidget* dialog) {
            auto* ask = qobject_cast<CloseBrowsersDialog*>(dialog);
            message = ask->noteText();
            ask->cancelButton()->click();
        });
        screen.checkOpenBrowser();
        // Chrome and Firefox are both named. Cancel leaves the screen on page 0 with both
        // processes alive: they are closed only by the dialog's leave button.
        QCOMPARE(message,
                 QStringLiteral("Please close Google Chrome, Firefox ESR to start clean!"));
        QCOMPARE(screen.indePage(), 0);
        QVERIFY(chrome.running() && firefox.running());

        QSignalSpy found(&screen, &InternetViewController::searchFinished);
        answerNextDialog([](QWidget* dialog) {
            qobject_cast<CloseBrowsersDialog*>(dialog)->closeBrowsersButton()->click();
        });
        screen.checkOpenBrowser();
        QTRY_COMPARE(found.count(), 1);
        // QTRY because the kill and the reaping happen later. running() uses kill(pid, 0), which
        // still succeeds for an unreaped child, so it turns false only after FakeBrowser's reaper
        // thread has collected it.
        QTRY_VERIFY(!chrome.running() && !firefox.running());
    }

    void cleanEmptiesTheDataAndKeepsBookmarks() {
        ScreenHome fixture;
        InternetViewController screen{testRemoval()};
        QSignalSpy found(&screen, &InternetViewController::searchFinished);
        screen.checkOpenBrowser();
        QTRY_COMPARE(found.count(), 1);
        QSignalSpy cleaned(&screen, &InternetViewController::cleanFinished);
        QString heading;
        // Armed before cleanButtonAction so the end dialog is answered and its heading captured.
        answerNextDialog([&](QWidget* dialog) {
            auto* end = qobject_cast<InternetCleanEndDialog*>(dialog);
            heading = end->headingText();
            end->closeButton()->click();
        });
        screen.cleanButtonAction();
        QTRY_COMPARE(cleaned.count(), 1);
        QTRY_COMPARE(heading, QStringLiteral("Cleaning completed"));
        // After the clean, the screen accepts clicks again, the button is disabled, and the
        // cleaned categories at rows 0 and 5 read "0 items".
        QVERIFY(screen.isCanClick());
        QVERIFY(!screen.mainButton()->isEnabled());
        QCOMPARE(cellText(screen.rightTableView(), 0, 2), QStringLiteral("0 items"));
        QCOMPARE(cellText(screen.rightTableView(), 5, 2), QStringLiteral("0 items"));
        // Firefox's searches were not ticked: they are still there.
        QVERIFY(cellText(screen.rightTableView(), 2, 2).startsWith(QStringLiteral("2 items (")));
        const fs::path root = fixture.tree.root();
        // In the Chrome and snap profiles, the History database still passes the integrity check
        // and the Bookmarks file is still there.
        for (const char* profile :
             {BrowserFixtureHome::kChromeProfile, BrowserFixtureHome::kSnapProfile}) {
            QVERIFY(SqliteFixture::intact(root / profile / "History"));
            QVERIFY(fs::exists(root / profile / "Bookmarks"));
        }
        const fs::path places = root / BrowserFixtureHome::kFirefoxProfile / "places.sqlite";
        QVERIFY(SqliteFixture::intact(places));
        // The Firefox clean keeps all three moz_bookmarks rows and page 1's row, resets that
        // page's visit_count to 0, and empties moz_historyvisits.
        QCOMPARE(SqliteFixture::number(places, "select count(*) from moz_bookmarks"), 3);
        QCOMPARE(SqliteFixture::number(places, "select count(*) from moz_places where id = 1 "
                                               "and visit_count = 0"),
                 1);
        QCOMPARE(SqliteFixture::number(places, "select count(*) from moz_historyvisits"), 0);
    }
};

QTEST_MAIN(InternetViewControllerTest)
#include "InternetViewControllerTest.moc"
