/*
 * Drives the large-file screen through its real widgets. Each test builds a Screen over a
 * temporary folder and drops that folder on the list to scan it. It then clicks check cells,
 * header sections, filter boxes and the Remove button, and reads back the proxy's rows, the
 * selection summary and what is left on disk. Screen owns the temporary tree, the controller and
 * two model testers, so every model change a test causes is also checked against Qt's item-model
 * rules. The fixed sizes (a 400, b 300, c 20, dir 90 bytes) make every expected sum traceable at
 * 1000 bytes to the KB; for example, a and c give 0.42 KB.
 */
#include "largefiles/gui/LargeFileViewController.h"

#include "largefiles/ScanPause.h"
#include "largefiles/gui/LargeFileRemovalDialog.h"
#include "largefiles/gui/LargeFileSortProxy.h"
#include "largefiles/gui/LargeFileTreeModel.h"
#include "support/AccessibleTicks.h"
#include "support/TempTree.h"
#include "support/TestRemoval.h"
#include "ui/CircularIndicator.h"
#include "ui/ImageCheckBox.h"
#include "ui/NamesList.h"
#include "ui/RemovalQuestionDialog.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A screen over a folder of four entries: three files and a folder of two.
struct Screen {
    // Members are built in declaration order: the tree before folder, and the controller before
    // the two testers that read its models.
    TempTree tree;
    fs::path folder = tree.mkdir("pick");
    LargeFileViewController screen{testRemoval(), LargeFileListView::Options{50, 0}};
    // Every change the screen makes to its models is checked against the model rules.
    QAbstractItemModelTester sourceRules{screen.listFileVC()->model()->sourceModel(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest};
    // The proxy the outline shows is checked apart from its source, since sorting and filtering
    // move and hide rows on their own.
    QAbstractItemModelTester shownRules{screen.listFileVC()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest};

    // Files are written after the controller exists but before any scan, so they appear only when
    // scan() runs; x and y make dir 90 bytes, third by size. The screen is shown so the outline
    // has real geometry for the clicks that clickBox and confirmation send.
    Screen() {
        tree.write("pick/a", std::string(400, 'a'));
        tree.write("pick/b", std::string(300, 'b'));
        tree.write("pick/c", std::string(20, 'c'));
        tree.write("pick/dir/x", std::string(50, 'x'));
        tree.write("pick/dir/y", std::string(40, 'y'));
        screen.show();
    }
    LargeFileListView& list() const { return *screen.listFileVC(); }
    LargeFileSortProxy& model() const { return *list().model(); }
    QTreeView& outline() const { return *list().outlineView(); }
    QString summary() const { return list().selectCountLabel()->text(); }

    // Dropping the folder must switch the screen to page 1 at once; QTRY_COMPARE then polls,
    // within its default timeout, until the scan ends on page 2.
    void scan() const {
        list().viewDragAction(QString::fromStdString(folder.string()));
        QCOMPARE(screen.indePage(), 1);
        QTRY_COMPARE(screen.indePage(), 2);
    }
    // The names of the top-level rows, top to bottom: "a,b,dir".
    QString names() const {
        // Reads the Name column through the proxy, so the string follows the current sort and
        // filter; with no rows it is empty.
        QStringList shown;
        for (int row = 0; row < model().rowCount(); ++row) {
            shown.push_back(model().index(row, LargeFileTreeModel::Name).data().toString());
        }
        return shown.join(QLatin1Char(','));
    }
    // Sets an entry's modification time, days before now.
    void age(const char* name, int days) const {
        // Days become seconds at 86400 a day, so age("a", 10) sets a time 864000 seconds before
        // now.
        const std::time_t when = std::time(nullptr) - static_cast<std::time_t>(days) * 86400;
        // Access and modification times both get this value; flags 0 makes utimensat follow
        // symbolic links.
        const timespec times[2] = {{when, 0}, {when, 0}};
        QCOMPARE(utimensat(AT_FDCWD, (folder / name).c_str(), times, 0), 0);
    }
    // Looks up a top-level row by display name and returns its CheckBox cell, the one clickBox
    // clicks; a name found only among children, or nowhere, gives an invalid index.
    QModelIndex row(const char* name) const {
        for (int row = 0; row < model().rowCount(); ++row) {
            const QModelIndex index = model().index(row, LargeFileTreeModel::CheckBox);
            if (model().nodeAt(index)->displayName() == name) {
                return index;
            }
        }
        return {};
    }
    void clickBox(const QModelIndex& index) const {
        // scrollTo comes first because visualRect gives the cell's place in the viewport, and a
        // row outside the visible part cannot be clicked there.
        outline().scrollTo(index);
        QTest::mouseClick(outline().viewport(), Qt::LeftButton, {},
                          outline().visualRect(index).center());
    }
    // Presses Remove; answers the confirmation it opens.
    RemovalQuestionDialog* confirmation() const {
        // The click lands at (40, 40) in the main button. The loop skips confirmation children
        // that are no longer visible, such as one cancelled earlier, and nullptr means none
        // opened.
        QTest::mouseClick(screen.mainButton(), Qt::LeftButton, {}, QPoint(40, 40));
        for (RemovalQuestionDialog* confirm : screen.findChildren<RemovalQuestionDialog*>()) {
            if (confirm->isVisible()) {
                return confirm;
            }
        }
        return nullptr;
    }
};

} // namespace

// Each slot builds its own Screen, so files, ticks and sort order never carry over between tests.
class LargeFileViewControllerTest : public QObject {
    Q_OBJECT
private slots:
    // The first order is largest first (a 400, b 300, dir 90, c 20), so row 2 is dir and its 90
    // bytes print as 0.09 KB; with nothing ticked, Remove shows but stays disabled.
    void aScanFillsTheTreeAndEndsOnRemove() {
        Screen fixture;
        QCOMPARE(fixture.screen.mainButton()->textStr(), QStringLiteral("Add"));
        fixture.scan();
        QCOMPARE(fixture.screen.mainButton()->textStr(), QStringLiteral("Remove"));
        QVERIFY(!fixture.screen.mainButton()->isEnabled());
        QCOMPARE(fixture.summary(), QStringLiteral("Selected: 0 items"));
        QCOMPARE(fixture.model().rowCount(), 4);
        QCOMPARE(fixture.model().index(0, LargeFileTreeModel::Name).data().toString(),
                 QStringLiteral("a"));
        QCOMPARE(fixture.model().index(2, LargeFileTreeModel::Size).data().toString(),
                 QStringLiteral("0.09 KB"));
        QVERIFY(fixture.list().backButton()->isEnabled());
    }

    // Each drop (an empty folder, a plain file, a path that does not exist) must leave the screen
    // on page 0 instead of starting a scan.
    void emptyFoldersAndFilesStartNothing() {
        Screen fixture;
        fixture.tree.mkdir("empty");
        for (const char* dropped : {"empty", "pick/a", "missing"}) {
            fixture.list().viewDragAction(
                QString::fromStdString((fixture.tree.root() / dropped).string()));
            QCOMPARE(fixture.screen.indePage(), 0);
        }
    }

    // Ticking a (400) and c (20) gives 420 bytes, 0.42 KB, and a half-ticked header. The header
    // then ticks all four top-level rows, 810 bytes, and a second click unticks them all and
    // disables Remove.
    void ticksCountTopLevelItemsAndTheHeaderTicksAll() {
        Screen fixture;
        fixture.scan();
        fixture.clickBox(fixture.row("a"));
        fixture.clickBox(fixture.row("c"));
        QCOMPARE(fixture.summary(), QStringLiteral("Selected: 2 items (0.42 KB)"));
        QCOMPARE(fixture.list().selectAllButton()->image(), QStringLiteral("halfsel"));
        QVERIFY(fixture.screen.mainButton()->isEnabled());
        QTest::mouseClick(fixture.list().selectAllButton(), Qt::LeftButton);
        QCOMPARE(fixture.summary(), QStringLiteral("Selected: 4 items (0.81 KB)"));
        QCOMPARE(fixture.list().selectAllButton()->image(), QStringLiteral("sel"));
        QTest::mouseClick(fixture.list().selectAllButton(), Qt::LeftButton);
        QCOMPARE(fixture.list().selectAllButton()->image(), QStringLiteral("unsel"));
        QVERIFY(!fixture.screen.mainButton()->isEnabled());
    }

    void aTickedFolderShowsItsChildrenTickedWhenExpanded() {
        Screen fixture;
        fixture.scan();
        // A refresh may reorder the rows: each step looks its row up again.
        fixture.clickBox(fixture.row("dir"));
        // row() gives the check cell; siblingAtColumn(0) gives the same row's first cell for
        // expand.
        fixture.outline().expand(fixture.row("dir").siblingAtColumn(0));
        // A lambda, so the dir row is looked up anew on each use.
        const auto child = [&] {
            return fixture.model().index(0, LargeFileTreeModel::CheckBox, fixture.row("dir"));
        };
        // Ticking dir before it was expanded still shows its child ticked once expanded; unticking
        // that one child leaves dir half-ticked.
        QCOMPARE(fixture.model().nodeAt(child())->state, FileNode::kSel);
        fixture.clickBox(child());
        QCOMPARE(fixture.model().nodeAt(fixture.row("dir"))->state, FileNode::kHalfsel);
    }

    // a (400) and dir (90) make 490 bytes, 0.49 KB, in the question. Cancel must leave a on disk,
    // and the second press must open a fresh confirmation.
    void removalAsksFirstThenTakesTheTickedItems() {
        Screen fixture;
        fixture.scan();
        fixture.clickBox(fixture.row("a"));
        fixture.clickBox(fixture.row("dir"));
        RemovalQuestionDialog* confirm = fixture.confirmation();
        QVERIFY(confirm);
        // The question names what goes.
        QCOMPARE(confirm->messageLabel()->text(),
                 QStringLiteral("Remove 2 items (0.49 KB) for good?"));
        QCOMPARE(confirm->namesList()->names(),
                 (QStringList{LargeFileTreeModel::shown((fixture.folder / "a").string()),
                              LargeFileTreeModel::shown((fixture.folder / "dir").string())}));
        QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        QVERIFY(fs::exists(fixture.folder / "a"));

        confirm = fixture.confirmation();
        QVERIFY(confirm);
        QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
        // Removal finishes in the background: QTRY waits for dir to vanish and for isRemoving() to
        // clear before the disk and the list are read.
        QTRY_VERIFY(!fs::exists(fixture.folder / "dir"));
        QTRY_VERIFY(!fixture.list().isRemoving());
        QVERIFY(!fs::exists(fixture.folder / "a"));
        QVERIFY(fs::exists(fixture.folder / "b"));
        // What went leaves the list, and the end says what it freed.
        QCOMPARE(fixture.names(), QStringLiteral("b,c"));
        QCOMPARE(fixture.summary(), QStringLiteral("Selected: 0 items"));
        QCOMPARE(fixture.screen.indePage(), 2);
        QVERIFY(fixture.list().endLabel()->isVisible());
        QVERIFY2(fixture.list().endLabel()->text().startsWith(
                     QStringLiteral("Removal completed. Freed ")),
                 qPrintable(fixture.list().endLabel()->text()));
    }

    // Ages give the Time column a definite order: b 30 days, c 20, a 10, dir 5, so oldest first
    // reads b,c,a,dir. The first order is by size, and dir's entry was aged like the files.
    void everyColumnSortsAndTheOrderHoldsAfterARemoval() {
        Screen fixture;
        fixture.age("a", 10);
        fixture.age("b", 30);
        fixture.age("c", 20);
        fixture.age("dir", 5);
        fixture.scan();
        QCOMPARE(fixture.names(), QStringLiteral("a,b,dir,c"));
        QHeaderView* header = fixture.outline().header();
        // Clicks 10 pixels inside the section's left edge, halfway down, so the click hits that
        // column's section; a second click on the same column reverses it.
        const auto sortBy = [&](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              {header->sectionViewportPosition(column) + 10, header->height() / 2});
        };
        const struct {
            int column;
            const char* order;
        } cases[] = {
            // Names and paths first ascending, sizes largest first, dates oldest first.
            {LargeFileTreeModel::Name, "a,b,c,dir"},
            {LargeFileTreeModel::Name, "dir,c,b,a"},
            {LargeFileTreeModel::Time, "b,c,a,dir"},
            {LargeFileTreeModel::Path, "a,b,c,dir"},
            {LargeFileTreeModel::Path, "dir,c,b,a"},
            {LargeFileTreeModel::Size, "a,b,dir,c"},
            {LargeFileTreeModel::Size, "c,dir,b,a"},
            // The icon columns leave the order as it is.
            {LargeFileTreeModel::OpenFinder, "c,dir,b,a"},
            {LargeFileTreeModel::Pareview, "c,dir,b,a"},
        };
        // Steps run in order and each expects the order the step before left, which is why the
        // icon columns expect the reversed size order.
        for (const auto& step : cases) {
            sortBy(step.column);
            QCOMPARE(fixture.names(), QString::fromLatin1(step.order));
        }
        // Ticked rows gather first (the header's own box is not the place to click).
        fixture.clickBox(fixture.row("b"));
        header->setSortIndicator(LargeFileTreeModel::CheckBox, Qt::DescendingOrder);
        QVERIFY(fixture.names().startsWith(QLatin1Char('b')));
        // b is unticked again, so only dir is ticked when Remove is pressed.
        fixture.clickBox(fixture.row("b"));
        // Ascending size reads c 20, dir 90, b 300, a 400; once dir is removed, the proxy must
        // still read c,b,a.
        header->setSortIndicator(LargeFileTreeModel::Size, Qt::AscendingOrder);
        // Smallest first still holds once an item went.
        fixture.clickBox(fixture.row("dir"));
        RemovalQuestionDialog* confirm = fixture.confirmation();
        QVERIFY(confirm);
        QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!fs::exists(fixture.folder / "dir"));
        QTRY_VERIFY(!fixture.list().isRemoving());
        QCOMPARE(fixture.names(), QStringLiteral("c,b,a"));
    }

    // Under an age or size filter, a ticked folder takes only what the filter shows in it.
    void filtersShowOldOrLargeFilesAndARemovalTakesOnlyThose() {
        // a and x are over two years old, c over one year, b and y a few days. So dir shows under
        // every age filter through x alone, and c drops out at two years.
        Screen fixture;
        fixture.age("a", 800);
        fixture.age("b", 3);
        fixture.age("c", 400);
        fixture.age("dir/x", 800);
        fixture.age("dir/y", 3);
        fixture.scan();
        QComboBox& age = *fixture.list().ageFilter();
        QComboBox& size = *fixture.list().sizeFilter();
        const struct {
            const char* age;
            const char* size;
            const char* shown;
        } cases[] = {
            {"Older than 1 year", "Any size", "a,dir,c"},
            {"Older than 2 years", "Any size", "a,dir"},
            {"Older than 1 month", "Any size", "a,dir,c"},
            {"Any age", "Any size", "a,b,dir,c"},
        };
        // Both boxes are set by their visible text, so these strings must match the combo entries
        // exactly.
        for (const auto& step : cases) {
            age.setCurrentText(QString::fromLatin1(step.age));
            size.setCurrentText(QString::fromLatin1(step.size));
            QCOMPARE(fixture.names(), QString::fromLatin1(step.shown));
        }
        // No file reaches 10 MB, so every row, folders included, is filtered out.
        size.setCurrentText(QStringLiteral("10 MB or more"));
        QCOMPARE(fixture.names(), QString());

        size.setCurrentText(QStringLiteral("Any size"));
        fixture.clickBox(fixture.row("dir"));
        age.setCurrentText(QStringLiteral("Older than 2 years"));
        // A new filter unticks everything.
        QCOMPARE(fixture.summary(), QStringLiteral("Selected: 0 items"));
        // Under the two-year filter dir counts only x: one item of 50 bytes, 0.05 KB, and one row
        // once expanded.
        fixture.clickBox(fixture.row("dir"));
        QCOMPARE(fixture.summary(), QStringLiteral("Selected: 1 item (0.05 KB)"));
        const QModelIndex dir = fixture.row("dir");
        fixture.outline().expand(dir.siblingAtColumn(0));
        QCOMPARE(fixture.model().rowCount(dir), 1);
        // The question lists dir/x alone, and only x is deleted; y and the filtered-out b stay on
        // disk.
        RemovalQuestionDialog* confirm = fixture.confirmation();
        QVERIFY(confirm);
        QCOMPARE(confirm->namesList()->names(),
                 QStringList{LargeFileTreeModel::shown((fixture.folder / "dir/x").string())});
        QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!fs::exists(fixture.folder / "dir/x"));
        QTRY_VERIFY(!fixture.list().isRemoving());
        QVERIFY(fs::exists(fixture.folder / "dir/y"));
        QVERIFY(fs::exists(fixture.folder / "b"));
        age.setCurrentText(QStringLiteral("Any age"));
    }

    // A screen reader hears each row's tick from its check cell.
    void checkCellsTellScreenReadersTheirState() {
        // In the first size order b is the second of the first three rows, so only the middle mark
        // shows a tick.
        Screen fixture;
        fixture.scan();
        fixture.clickBox(fixture.row("b"));
        QCOMPARE(accessibleTicks(fixture.outline(), LargeFileTreeModel::CheckBox, 3),
                 QStringLiteral("-x-"));
    }

    void namesThatBreakLinesAreShownEscaped() {
        // Calls the static shown() with no screen. The newline and the bytes 0xff and 0x01 become
        // backslash escapes; the space and é stay as they are.
        QCOMPARE(LargeFileTreeModel::shown("odd\nname\xff\x01 é"),
                 QStringLiteral("odd\\nname\\xff\\x01 é"));
    }
};

// QTEST_MAIN creates the application object the widgets need; the moc include builds the Q_OBJECT
// slots declared in this source file.
QTEST_MAIN(LargeFileViewControllerTest)
#include "LargeFileViewControllerTest.moc"
