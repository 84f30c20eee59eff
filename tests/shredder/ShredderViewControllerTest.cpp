/*
 * Widget tests for ShredderViewController, the erase screen, driven through drops, the file
 * chooser, clicks and keys. A Screen fixture shows the screen over a temporary tree and points it
 * at a srm script whose outcome is chosen by each path's name, so runs end in success, failure or
 * a stop on demand. The screen moves between the drop page (index 0, button "Add") and the list
 * page (index 1, button "Erase"); erasing opens a ShredProgressDialog, which asks first and then
 * moves through progress to a success or a failure view. A model tester watches every change to
 * the table model for the whole life of each test.
 */
#include "shredder/gui/ShredderViewController.h"

#include "shredder/gui/DragView.h"
#include "shredder/gui/NtfsNoticeDialog.h"
#include "shredder/gui/ShredFileChooser.h"
#include "shredder/gui/ShredListModel.h"
#include "shredder/gui/ShredProgressDialog.h"
#include "support/AccessibleTicks.h"
#include "support/LogCapture.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"
#include "support/TestRemoval.h"
#include "ui/CircularIndicator.h"
#include "ui/ImageCheckBox.h"
#include "ui/NamesList.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A shown screen over a fixture: a tools folder whose srm stands in for the real one (its
// own tests are elsewhere): it removes the file (its path comes last), fails on a path
// holding "fail" with a reason, and sleeps
// on one holding "slow" after leaving a marker, so that a test can stop the run there.
struct Screen {
    // The tools folder is set in the environment before the screen is built, so the screen finds
    // this srm when it runs.
    Screen() {
        const fs::path tools = tree.mkdir("tools");
        tree.setEnv("TIDEWELL_TOOLS", tools.string());
        // The empty loop leaves $path set to the last argument, the file to erase; on "fail" it
        // writes a reason to stderr and exits 1, on "slow" it creates the marker file and then
        // sleeps 30 seconds, and otherwise it removes the file.
        const fs::path srm =
            tree.write("tools/srm", "#!/bin/sh\nfor path; do :; done\ncase \"$path\" in\n"
                                    "*fail*) echo \"srm: $path: could not write\" >&2; exit 1;;\n"
                                    "*slow*) : > " +
                                        ShellCommand::quoted((tree.root() / "marker").string()) +
                                        "; exec sleep 30;;\nesac\nexec rm -f -- \"$path\"\n");
        ::chmod(srm.c_str(), 0755);
        // Shown so that visibility and focus checks on the pages and dialogs hold.
        screen.show();
    }

    // Writes a file (by default the 6-byte "secret") and returns its full path as the screen takes
    // it.
    QString add(const char* relative, const std::string& content = "secret") {
        return QString::fromStdString(tree.write(relative, content).string());
    }
    QString at(const char* relative) const {
        return QString::fromStdString((tree.root() / relative).string());
    }
    // Lists row paths in order, with " (unticked)" after any unticked row, so one comparison
    // checks both order and ticks.
    QStringList rows() const {
        QStringList paths;
        for (const ShredItem& item : screen.list().valueArr()) {
            paths << QString::fromStdString(item.url) +
                         (item.isSelect ? QString() : QStringLiteral(" (unticked)"));
        }
        return paths;
    }
    QString cell(int row, int column) const {
        // Reads a cell's display text through the table's own model, as the view shows it.
        const QAbstractItemModel* model = screen.valueTableView()->model();
        return model->index(row, column).data().toString();
    }
    // The header checkbox's image name, "sel", "halfsel" or "unsel", follows the tick state.
    QString header() const { return screen.selectAllButton()->image(); }

    // Clicks Erase and then Yes in the question; returns the dialog, or null when no dialog
    // opened.
    ShredProgressDialog* erase() {
        screen.eraserFileButton()->click();
        ShredProgressDialog* dialog = screen.shredProgessWC();
        if (dialog) {
            dialog->yesButton()->click();
        }
        return dialog;
    }

    TempTree tree;
    // Built after the tree so the environment is set first; the model tester below is built after
    // the screen so it has a model to watch.
    ShredderViewController screen{testRemoval()};
    // Every change the screen makes to its list is checked against the model rules.
    QAbstractItemModelTester rules{screen.valueTableView()->model(),
                                   QAbstractItemModelTester::FailureReportingMode::QtTest};
};

} // namespace

// Each slot builds its own Screen, so no state passes between tests.
class ShredderViewControllerTest : public QObject {
    Q_OBJECT
private slots:
    void addingRules() {
        Screen fixture;
        // A fresh screen starts on the drop page with its round button reading "Add".
        QCOMPARE(fixture.screen.indexPage(), 0);
        QCOMPARE(fixture.screen.eraserFileButton()->textStr(), QStringLiteral("Add"));
        const QString a = fixture.add("pick/a.txt", std::string(2000, 'x'));
        const QString b = fixture.add("pick/b.pdf");
        fixture.add("pick/F/inside");
        const QString folder = fixture.at("pick/F");
        // A drop of two files and a folder moves the screen to the list page.
        fixture.screen.viewDragAction({a, b, folder});
        QCOMPARE(fixture.rows(), (QStringList{a, b, folder}));
        QCOMPARE(fixture.screen.indexPage(), 1);
        QVERIFY(fixture.screen.listView()->isVisible());
        QVERIFY(!fixture.screen.dragView()->isVisible());
        QCOMPARE(fixture.screen.eraserFileButton()->textStr(), QStringLiteral("Erase"));
        QCOMPARE(fixture.header(), QStringLiteral("sel"));
        QCOMPARE(fixture.cell(0, ShredListModel::Name), QStringLiteral("a.txt"));
        // The 2000-byte file is expected as "2.00 KB", so a kilobyte here is 1000 bytes: 2000 /
        // 1000 = 2.00.
        QCOMPARE(fixture.cell(0, ShredListModel::Size), QStringLiteral("2.00 KB"));
        QCOMPARE(fixture.cell(1, ShredListModel::Type), QStringLiteral("pdf"));
        // A folder shows "--" for its size rather than a number.
        QCOMPARE(fixture.cell(2, ShredListModel::Size), QStringLiteral("--"));
        QCOMPARE(fixture.cell(2, ShredListModel::Type), QStringLiteral("Folder"));

        fixture.screen.viewDragAction({a});
        // A listed file is skipped.
        QCOMPARE(fixture.rows().size(), 3);
        const QString c = fixture.add("pick/c");
        // The drop stops at "/", so d is never added even though it follows.
        fixture.screen.viewDragAction({c, QStringLiteral("/"), fixture.add("pick/d")});
        // The root ends the drop.
        QCOMPARE(fixture.rows(), (QStringList{a, b, folder, c}));
    }

    // File names are taken whole; image data is taken and ignored; anything else refused.
    void dropAreasTakeFileNamesOnly() {
        // The log capture records what the drop area writes, for the refused cases.
        Screen fixture;
        LogCapture log;
        // The drop area is a DragView child of the drag page, found by type.
        auto* area = fixture.screen.dragView()->findChild<DragView*>();
        QVERIFY(area);
        const QString a = fixture.add("pick/a");
        struct Case {
            const char* what;
            std::function<void(QMimeData&)> fill;
            bool taken;
            const char* logged;
        };
        for (const Case& c : {
                 Case{"file names",
                      [&](QMimeData& data) {
                          // The same file twice; the end of the test expects one row for it.
                          data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(a)});
                      },
                      true, nullptr},
                 Case{"image data",
                      [](QMimeData& data) {
                          data.setData(QStringLiteral("image/tiff"), QByteArray("II*"));
                      },
                      true, nullptr},
                 Case{"an image without data",
                      [](QMimeData& data) {
                          // An image type with empty data is refused and logs an error.
                          data.setData(QStringLiteral("image/tiff"), QByteArray());
                      },
                      false, "Error: MyNSView performDragOperation zPasteboardData == nil"},
                 Case{"text", [](QMimeData& data) { data.setText(QStringLiteral("hello")); }, false,
                      "Error MyNSView performDragOperation"},
             }) {
            QMimeData data;
            c.fill(data);
            // performDragOperation reports whether the drop was taken.
            QCOMPARE(area->performDragOperation(data), c.taken);
            // Cases that have no expected log line skip the log check.
            if (c.logged) {
                QVERIFY2(log.contains(c.logged), c.what);
            }
        }
        // One row for a file dropped twice.
        QCOMPARE(fixture.rows(), QStringList{a});
    }

    // Picks a folder first and a file second, to show that the chooser takes both.
    void theChooserTakesFilesAndFolders() {
        Screen fixture;
        const QString folder = fixture.at("pick/F");
        fixture.add("pick/F/inside");
        const QString file = fixture.add("pick/a.txt");
        for (const QString& chosen : {folder, file}) {
            // The round button on the drop page, the Add button on the list page.
            if (fixture.screen.indexPage() == 0) {
                fixture.screen.eraserFileButton()->click();
            } else {
                fixture.screen.addFileButtonAction();
            }
            auto* chooser = fixture.screen.window()->findChild<ShredFileChooser*>();
            QVERIFY(chooser);
            QCOMPARE(chooser->labelText(QFileDialog::Accept), QStringLiteral("Add"));
            // ShowDirsOnly is off, so files stay visible and can be picked.
            QVERIFY(!chooser->testOption(QFileDialog::ShowDirsOnly));
            chooser->setDirectory(fixture.at("pick"));
            chooser->selectFile(chosen);
            chooser->accept();
            // Waits until the chooser is gone, so the next pass finds a new one rather than this
            // one.
            QTRY_VERIFY(!fixture.screen.window()->findChild<ShredFileChooser*>());
        }
        QCOMPARE(fixture.rows(), (QStringList{folder, file}));
        QCOMPARE(fixture.screen.indexPage(), 1);
    }

    // From the list to the end page with the keyboard alone: Enter erases, the question's
    // default is Cancel, Tab reaches Yes, Enter on the end view closes the dialog.
    void keysDriveARunToItsEnd() {
        // Every key below goes to whatever widget has focus, so the window must be active first.
        Screen fixture;
        fixture.screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fixture.screen));
        fixture.screen.viewDragAction({fixture.add("pick/a")});
        fixture.screen.setFocus();
        // A null widget sends the key to the focused widget; Return on the list page starts
        // erasing.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        ShredProgressDialog* dialog = fixture.screen.shredProgessWC();
        QVERIFY(dialog);
        QTRY_VERIFY(QApplication::activeWindow() == dialog);
        // The question opens with Cancel focused, so a stray Enter cancels rather than erases.
        QVERIFY(dialog->cancelButton()->hasFocus());
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        QVERIFY(dialog->yesButton()->hasFocus());
        // Space presses the focused Yes button and the run starts.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Space);
        QTRY_VERIFY(dialog->successBlowView()->isVisible());
        QVERIFY(!fs::exists(fixture.tree.root() / "pick/a"));
        // Return on the end view closes the dialog, and the screen then takes clicks again.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QTRY_VERIFY(fixture.screen.isCanClick());
        QVERIFY(!fixture.screen.shredProgessWC());
    }

    // Ticks are changed from the controller, from the header button and from the keyboard, and
    // each path must update the header and the Erase button's enabled state.
    void ticksAndHeader() {
        Screen fixture;
        fixture.screen.viewDragAction(
            {fixture.add("pick/a"), fixture.add("pick/b"), fixture.add("pick/c")});
        fixture.screen.selectListButton(1);
        QCOMPARE(fixture.header(), QStringLiteral("halfsel"));
        // The three rows' ticks as read through accessibility: "x" for ticked and "-" for
        // unticked, so row 1 alone is off.
        QCOMPARE(accessibleTicks(*fixture.screen.valueTableView(), ShredListModel::CheckBox, 3),
                 QStringLiteral("x-x"));
        QVERIFY(fixture.screen.eraserFileButton()->isEnabled());
        fixture.screen.selectListButton(0);
        fixture.screen.selectListButton(2);
        QCOMPARE(fixture.header(), QStringLiteral("unsel"));
        // With every row unticked there is nothing to erase, so Erase is disabled.
        QVERIFY(!fixture.screen.eraserFileButton()->isEnabled());
        fixture.screen.selectAllButton()->click();
        QCOMPARE(fixture.header(), QStringLiteral("sel"));
        QVERIFY(fixture.screen.eraserFileButton()->isEnabled());

        // Space on the current row ticks it, from the keyboard alone.
        QTableView* table = fixture.screen.valueTableView();
        table->setFocus();
        table->setCurrentIndex(table->model()->index(1, ShredListModel::Name));
        // Space goes to the table's current row, row 1, and unticks it.
        QTest::keyClick(table, Qt::Key_Space);
        QCOMPARE(fixture.header(), QStringLiteral("halfsel"));
        QVERIFY(!fixture.screen.list().valueArr()[1].isSelect);

        // Emptying the list returns to the drop page with an enabled Add button.
        fixture.screen.emptyListButtonAction();
        QCOMPARE(fixture.rows(), QStringList{});
        QCOMPARE(fixture.screen.indexPage(), 0);
        QCOMPARE(fixture.screen.eraserFileButton()->textStr(), QStringLiteral("Add"));
        QVERIFY(fixture.screen.eraserFileButton()->isEnabled());
    }

    void ntfsItemsAreRefused() {
        Screen fixture;
        const std::string win = (fixture.tree.root() / "win").string();
        // Rewrites the mount table so the win folder sits on an ntfs3 mount.
        fixture.tree.write("sysroot/proc/self/mountinfo",
                           "900001 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                           "900002 900001 8:17 / " +
                               win + " rw - ntfs3 /dev/sdb1 rw\n");
        const QString kept = fixture.add("pick/kept");
        fixture.screen.viewDragAction({kept});
        // The second drop holds a file not on NTFS and one that is, and the whole drop is refused.
        fixture.screen.viewDragAction({fixture.add("pick/other"), fixture.add("win/report.doc")});
        // Nothing of the drop was added.
        QCOMPARE(fixture.rows(), QStringList{kept});
        QCOMPARE(fixture.screen.indexPage(), 1);
        // The notice is a child of the window, found by type; after Yes it must be destroyed, not
        // just hidden.
        auto* dialog = fixture.screen.window()->findChild<NtfsNoticeDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        dialog->yesButton()->click();
        QTRY_VERIFY(!fixture.screen.window()->findChild<NtfsNoticeDialog*>());
    }

    // The question lists the count and then only the ticked paths, in row order.
    void theQuestionNamesWhatIsErased() {
        Screen fixture;
        const QString a = fixture.add("pick/a.txt");
        const QString b = fixture.add("pick/b.txt");
        const QString c = fixture.add("pick/c.txt");
        fixture.screen.viewDragAction({a, b, c});
        // Unticking row 1 leaves a and c, hence "2 items:".
        fixture.screen.selectListButton(1);
        fixture.screen.eraserFileButton()->click();
        ShredProgressDialog* dialog = fixture.screen.shredProgessWC();
        QVERIFY(dialog);
        // Cancel must leave the files in place.
        QCOMPARE(dialog->namesList()->names(), (QStringList{QStringLiteral("2 items:"), a, c}));
        dialog->cancelButton()->click();
        QVERIFY(fs::exists(a.toStdString()));
    }

    // One file and one folder with nested files are ticked; the third row is unticked and must
    // survive.
    void aRunEndsOnTheSuccessView() {
        Screen fixture;
        const QString file = fixture.add("pick/a.txt");
        fixture.add("pick/F/inside");
        fixture.add("pick/F/sub/deeper");
        const QString untouched = fixture.add("pick/untouched");
        fixture.screen.viewDragAction({file, fixture.at("pick/F"), untouched});
        // Row 2 is the untouched file.
        fixture.screen.selectListButton(2);
        ShredProgressDialog* dialog = fixture.erase();
        QVERIFY(dialog);
        // While a run is under way the screen refuses clicks.
        QVERIFY(!fixture.screen.isCanClick());
        QTRY_VERIFY(dialog->successBlowView()->isVisible());
        QVERIFY(!dialog->progressBlowView()->isVisible());
        QVERIFY(!fs::exists(fixture.tree.root() / "pick/a.txt"));
        QVERIFY(!fs::exists(fixture.tree.root() / "pick/F"));
        QVERIFY(fs::exists(fixture.tree.root() / "pick/untouched"));
        // Erased rows leave the list and the unticked row stays, still unticked.
        QCOMPARE(fixture.rows(), QStringList{untouched + QStringLiteral(" (unticked)")});
        // The test expects two entries here, matching the two ticked rows.
        QCOMPARE(fixture.screen.deleteErrorArr().size(), std::size_t{2});
        QCOMPARE(fixture.screen.indexPage(), 0);
        QCOMPARE(fixture.screen.eraserFileButton()->textStr(), QStringLiteral("Add"));
        // Until the dialog closes.
        QVERIFY(!fixture.screen.isCanClick());
        // Closing the success view gives the screen back its clicks.
        dialog->successOkButton()->click();
        QTRY_VERIFY(fixture.screen.isCanClick());

        // The unticked row comes back beside the next one.
        const QString next = fixture.add("pick/next");
        // The new row is added after the row kept from the run.
        fixture.screen.viewDragAction({next});
        QCOMPARE(fixture.rows(), (QStringList{untouched + QStringLiteral(" (unticked)"), next}));
    }

    // The good file is erased and the fail file's srm exits with an error, so the run ends on the
    // failure view.
    void aFailureEndsOnTheFailureViewAndStaysListed() {
        Screen fixture;
        const QString good = fixture.add("pick/good");
        const QString bad = fixture.add("pick/fail.txt");
        fixture.screen.viewDragAction({good, bad});
        ShredProgressDialog* dialog = fixture.erase();
        QTRY_VERIFY(dialog->failBlowView()->isVisible());
        QVERIFY(!dialog->successBlowView()->isVisible());
        QCOMPARE(dialog->failedNodeLable()->text(), QStringLiteral("Erasing incomplete."));
        // One item of 6 bytes, the "secret" written to fail.txt, stayed behind.
        QVERIFY(dialog->failedDetailLabel()->text().startsWith(
            QStringLiteral("1 item (6 bytes) could not be removed.\n")));
        // The reason srm gave reaches the end view.
        QVERIFY(dialog->failedDetailLabel()->text().contains(bad +
                                                             QStringLiteral(": could not write")));
        // Ticked, ready for another try.
        QCOMPARE(fixture.rows(), QStringList{bad});
        // The failed row stays ticked and the screen stays on the list page.
        QCOMPARE(fixture.screen.indexPage(), 1);
        dialog->failOkButton()->click();
    }

    // The middle file's name holds "slow", so srm sleeps on it and the test can stop the run
    // there.
    void stopEndsWithTheCancelMessage() {
        Screen fixture;
        const QString first = fixture.add("pick/1");
        const QString slow = fixture.add("pick/2 slow");
        const QString last = fixture.add("pick/3");
        fixture.screen.viewDragAction({first, slow, last});
        ShredProgressDialog* dialog = fixture.erase();
        // The marker shows srm has reached the slow file, so the first file is already erased.
        QTRY_VERIFY(fs::exists(fixture.tree.root() / "marker"));
        // The dialog's path label must name the slow file before the stop.
        QTRY_COMPARE(dialog->pathLabel()->text(), slow);
        // Escape stops a run rather than closing its window.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->cancelNodeLabel()->isVisible());
        QVERIFY(!dialog->shredNodeLabel()->isVisible());
        QVERIFY(!dialog->stopButton()->isEnabled());
        // The failure view is expected within 10 seconds, well under srm's 30-second sleep, so the
        // stop cannot be waiting for that sleep to end.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->failBlowView()->isVisible(), 10000);
        QCOMPARE(dialog->failedNodeLable()->text(),
                 QStringLiteral("The operation was canceled by the user."));
        QVERIFY(!fs::exists(fixture.tree.root() / "pick/1"));
        QVERIFY(fs::exists(fixture.tree.root() / "pick/3"));
        // The erased first file leaves; the slow file and the one never reached stay listed.
        QCOMPARE(fixture.rows(), (QStringList{slow, last}));
        dialog->failOkButton()->click();
        QTRY_VERIFY(fixture.screen.isCanClick());
    }
};

// QTEST_MAIN supplies main() and the application, and the moc include is needed because the test
// class with Q_OBJECT is declared in this .cpp.
QTEST_MAIN(ShredderViewControllerTest)
#include "ShredderViewControllerTest.moc"
