/*
 * Drives the large-files screen through Qt Test. Dropping a folder starts a scan: page 0 is the
 * add page, page 1 the scan and page 2 the result tree. Ticks made with the mouse, the header
 * button or the keyboard update the selection summary, the select-all image and the enabled state
 * of the main button. Pressing Remove opens a MarkSureDeleteWC confirmation. Only OK starts the
 * removal, which runs in the background, so those tests wait with QTRY. The Screen fixture builds
 * one folder whose sizes give known totals.
 */
#include "largefiles/LagFileViewController.h"

#include "duplicates/MarkSureDeleteWC.h"
#include "largefiles/LagFileTreeModel.h"
#include "largefiles/Progress.h"
#include "largefiles/ProgressWindowController.h"
#include "support/TempTree.h"
#include "ui/ImageCheckBox.h"
#include "ui/MLCircularIndicator.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A screen over a folder of four entries: three files and a folder of two.
struct Screen {
    // tree is declared before folder because folder is made from it.
    TempTree tree;
    fs::path folder = tree.mkdir("pick");
    LagFileViewController screen{ListFileViewController::Options{50, 0}};

    Screen() {
        // Sizes 400, 300 and 20, plus a folder of 90, so the four top-level rows total 810 bytes.
        tree.write("pick/a", std::string(400, 'a'));
        tree.write("pick/b", std::string(300, 'b'));
        tree.write("pick/c", std::string(20, 'c'));
        tree.write("pick/dir/x", std::string(50, 'x'));
        tree.write("pick/dir/y", std::string(40, 'y'));
        screen.show();
    }
    ListFileViewController& list() const { return *screen.listFileVC(); }
    LagFileTreeModel& model() const { return *list().model(); }
    QTreeView& outline() const { return *list().outlineView(); }
    QString summary() const { return list().selectCountLabel()->text(); }

    void scan() const {
        list().viewDragAction(QString::fromStdString(folder.string()));
        // The drop switches to page 1 at once; QTRY then waits for the scan to reach page 2.
        QCOMPARE(screen.indePage(), 1);
        QTRY_COMPARE(screen.indePage(), 2);
    }
    QModelIndex row(const char* name) const {
        // Searches top-level rows only and returns the checkbox column, or an invalid index when
        // no name matches.
        for (int row = 0; row < model().rowCount(); ++row) {
            const QModelIndex index = model().index(row, LagFileTreeModel::CheckBox);
            if (LagFileTreeModel::nodeAt(index)->displayName() == name) {
                return index;
            }
        }
        return {};
    }
    void clickBox(const QModelIndex& index) const {
        // Scrolls first so the row's rectangle lies inside the viewport before it is clicked.
        outline().scrollTo(index);
        QTest::mouseClick(outline().viewport(), Qt::LeftButton, {},
                          outline().visualRect(index).center());
    }
    // Presses Remove; answers the confirmation it opens.
    MarkSureDeleteWC* confirmation() const {
        // Clicks inside the button; Remove shows the dialog as a child of the screen, so the first
        // visible one is taken.
        QTest::mouseClick(screen.mainButton(), Qt::LeftButton, {}, QPoint(40, 40));
        for (MarkSureDeleteWC* confirm : screen.findChildren<MarkSureDeleteWC*>()) {
            if (confirm->isVisible()) {
                return confirm;
            }
        }
        return nullptr;
    }
};

} // namespace

class LagFileViewControllerTest : public QObject {
    Q_OBJECT
private slots:
    void aScanFillsTheTreeAndEndsOnRemove() {
        Screen fixture;
        QCOMPARE(fixture.screen.mainButton()->textStr(), QStringLiteral("Add"));
        fixture.scan();
        QCOMPARE(fixture.screen.mainButton()->textStr(), QStringLiteral("Remove"));
        QVERIFY(!fixture.screen.mainButton()->isEnabled());
        QCOMPARE(fixture.summary(), QStringLiteral("Selected: 0 items"));
        QCOMPARE(fixture.model().rowCount(), 4);
        QCOMPARE(fixture.model().index(0, LagFileTreeModel::Name).data().toString(),
                 QStringLiteral("a"));
        // Row 2 is the 90-byte folder, shown as 0.09 KB, below a and b.
        QCOMPARE(fixture.model().index(2, LagFileTreeModel::Size).data().toString(),
                 QStringLiteral("0.09 KB"));
        QVERIFY(fixture.list().backButton()->isEnabled());
    }

    void emptyFoldersAndFilesStartNothing() {
        Screen fixture;
        fixture.tree.mkdir("empty");
        for (const char* dropped : {"empty", "pick/a", "missing"}) {
            fixture.list().viewDragAction(
                QString::fromStdString((fixture.tree.root() / dropped).string()));
            QCOMPARE(fixture.screen.indePage(), 0);
        }
    }

    void ticksCountTopLevelItemsAndTheHeaderTicksAll() {
        Screen fixture;
        fixture.scan();
        fixture.clickBox(fixture.row("a"));
        fixture.clickBox(fixture.row("c"));
        // a and c give 420 bytes; the header shows halfsel because not every row is ticked.
        QCOMPARE(fixture.summary(), QStringLiteral("Selected: 2 items (0.42 KB)"));
        QCOMPARE(fixture.list().selectAllButton()->image(), QStringLiteral("halfsel"));
        QVERIFY(fixture.screen.mainButton()->isEnabled());
        QTest::mouseClick(fixture.list().selectAllButton(), Qt::LeftButton);
        // All four rows give 810 bytes.
        QCOMPARE(fixture.summary(), QStringLiteral("Selected: 4 items (0.81 KB)"));
        QCOMPARE(fixture.list().selectAllButton()->image(), QStringLiteral("sel"));
        QTest::mouseClick(fixture.list().selectAllButton(), Qt::LeftButton);
        QCOMPARE(fixture.list().selectAllButton()->image(), QStringLiteral("unsel"));
        QVERIFY(!fixture.screen.mainButton()->isEnabled());
    }

    void aTickedFolderShowsItsChildrenTickedWhenExpanded() {
        Screen fixture;
        fixture.scan();
        const QModelIndex dir = fixture.row("dir");
        fixture.clickBox(dir);
        // Expands through column 0, since dir points at the checkbox column.
        fixture.outline().expand(dir.siblingAtColumn(0));
        const QModelIndex child = fixture.model().index(0, LagFileTreeModel::CheckBox, dir);
        QCOMPARE(LagFileTreeModel::nodeAt(child)->state, FileNode::kSel);
        fixture.clickBox(child);
        // Unticking one child leaves the folder half ticked.
        QCOMPARE(LagFileTreeModel::nodeAt(dir)->state, FileNode::kHalfsel);
    }

    void removalAsksFirstThenTakesTheTickedItems() {
        Screen fixture;
        fixture.scan();
        fixture.clickBox(fixture.row("a"));
        fixture.clickBox(fixture.row("dir"));
        MarkSureDeleteWC* confirm = fixture.confirmation();
        QVERIFY(confirm);
        // The question names what goes.
        QCOMPARE(confirm->messageLabel()->text(),
                 QStringLiteral("Remove 2 items (0.49 KB) for good?\n%1\n%2")
                     .arg(LagFileTreeModel::shown((fixture.folder / "a").string()),
                          LagFileTreeModel::shown((fixture.folder / "dir").string())));
        QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        QVERIFY(fs::exists(fixture.folder / "a"));

        confirm = fixture.confirmation();
        QVERIFY(confirm);
        QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
        // Removal is asynchronous, so the test waits for the folder to go and then for the removal
        // to finish.
        QTRY_VERIFY(!fs::exists(fixture.folder / "dir"));
        QTRY_VERIFY(!fixture.list().isRemoving());
        QVERIFY(!fs::exists(fixture.folder / "a"));
        QVERIFY(fs::exists(fixture.folder / "b"));
        // b and c remain and nothing is ticked.
        QCOMPARE(fixture.model().rowCount(), 2);
        QCOMPARE(fixture.summary(), QStringLiteral("Selected: 0 items"));
        QCOMPARE(fixture.screen.indePage(), 2);
        QVERIFY(!fixture.list().endLabel()->isVisible());
    }

    void removingEverythingGoesBackToTheAddPage() {
        Screen fixture;
        fixture.scan();
        QTest::mouseClick(fixture.list().selectAllButton(), Qt::LeftButton);
        MarkSureDeleteWC* confirm = fixture.confirmation();
        QVERIFY(confirm);
        QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
        QTRY_COMPARE(fixture.screen.indePage(), 0);
        QVERIFY(fs::is_empty(fixture.folder));
    }

    void stopWhilePausedKeepsThePartialTreeAndBackEmptiesIt() {
        Screen fixture;
        // Calling isContinue on the shared Progress before the drop leaves the scan paused, as
        // getProgress confirms.
        Progress::shareInit().isContinue(); // paused before the first entry
        QVERIFY(Progress::shareInit().getProgress());
        fixture.list().viewDragAction(QString::fromStdString(fixture.folder.string()));
        QCOMPARE(fixture.screen.indePage(), 1);
        // During page 1 the main button stops the scan, which shows the partial tree and clears
        // the pause.
        QTest::mouseClick(fixture.screen.mainButton(), Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(fixture.screen.indePage(), 2);
        QVERIFY(!Progress::shareInit().getProgress());
        QCOMPARE(fixture.summary(), QStringLiteral("Selected: 0 items"));
        // Back returns to the add page and empties the model.
        QTest::mouseClick(fixture.list().backButton(), Qt::LeftButton);
        QCOMPARE(fixture.screen.indePage(), 0);
        QCOMPARE(fixture.model().rowCount(), 0);
        // A new scan runs unpaused to its end.
        fixture.scan();
        QCOMPARE(fixture.model().rowCount(), 4);
    }

    void theKeyboardTicksRemovesAndGoesBack() {
        Screen fixture;
        fixture.screen.activateWindow();
        // Key presses reach the outline only while the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&fixture.screen));
        fixture.scan();
        fixture.outline().setFocus();
        fixture.outline().setCurrentIndex(fixture.row("b"));
        QTest::keyClick(&fixture.outline(), Qt::Key_Space);
        // Space ticks the current row b, 300 bytes, counted as a single item.
        QCOMPARE(fixture.summary(), QStringLiteral("Selected: 1 item (0.30 KB)"));
        QTest::keyClick(&fixture.screen, Qt::Key_Return);
        MarkSureDeleteWC* confirm = nullptr;
        // Keeps the last visible confirmation found.
        for (MarkSureDeleteWC* shown : fixture.screen.findChildren<MarkSureDeleteWC*>()) {
            confirm = shown->isVisible() ? shown : confirm;
        }
        QVERIFY(confirm);
        QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        // Escape leaves the result page without removing anything.
        QTest::keyClick(&fixture.screen, Qt::Key_Escape);
        QCOMPARE(fixture.screen.indePage(), 0);
        QVERIFY(fs::exists(fixture.folder / "b"));
    }

    void namesThatBreakLinesAreShownEscaped() {
        // A newline, the 0xff byte and the 0x01 control byte become visible escapes, while é is
        // kept as it is.
        QCOMPARE(LagFileTreeModel::shown("odd\nname\xff\x01 é"),
                 QStringLiteral("odd\\nname\\xff\\x01 é"));
    }
};

// Provides main for the test class; the moc include is needed because Q_OBJECT is declared in this
// file.
QTEST_MAIN(LagFileViewControllerTest)
#include "LagFileViewControllerTest.moc"
