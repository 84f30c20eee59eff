/*
 * Drives the fast-clean screen end to end with Qt Test: each test builds a throwaway home whose
 * junk is known to the byte, shows a FastCleanViewController on it and clicks or types its way
 * through the scan, the ticks, the item list, the confirming question and the clean. The removal
 * callback handed to the controller is where tests refuse chosen paths, count calls or hold a
 * clean mid-way. As the tests use it, page 0 is idle, 1 is scanning and 2 is scanned. The helpers
 * scan and clean click, then wait on the event loop for that page or the question before
 * returning. Checks read label texts, tick vectors from the category nodes, and the files left on
 * disk.
 */
#include "junk/gui/FastCleanViewController.h"

#include "common/CommUti.h"
#include "common/Job.h"
#include "common/PrivilegedRemoval.h"
#include "common/SettingsFile.h"
#include "junk/FastCleanTicks.h"
#include "junk/gui/FastCleanDetailView.h"
#include "junk/gui/FastCleanEndView.h"
#include "junk/gui/FastCleanItemsModel.h"
#include "junk/gui/FastCleanItemsView.h"
#include "junk/gui/FastCleanStartView.h"
#include "junk/gui/FastTypeView.h"
#include "platform/removal/LinuxFileRemover.h"
#include "shell/ShellFixture.h"
#include "support/AccessibleTicks.h"
#include "support/LogLineHold.h"
#include "support/TempTree.h"
#include "support/TestRemoval.h"
#include "ui/CircularIndicator.h"
#include "ui/ImageCheckBox.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTextDocument>
#include <QtTest>
#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {

// Colour of the size label in a row that found nothing; rows that found something use white
// instead, as the row checks expect.
const QColor kGrey(141, 146, 157);

// A home with junk only in the user cache (three files) and the Trash (two entries).
struct JunkHome {
    // Owns the fixture files; tree.home() is the home the screen scans, and everything under it is
    // the test's to write or delete.
    TempTree tree;

    JunkHome() {
        // TMPDIR is pointed at a folder inside the tree before any screen exists, so it takes
        // effect for the screen the test builds next.
        tree.setEnv("TMPDIR", tree.mkdir("tmp").string());
        // The cache holds 2000 + 3000 + 5000 = 10000 bytes, listed as "10.00 KB", and the Trash
        // 1500 + 2500 = 4000, "4.00 KB"; the "14.00 KB" headline the tests expect is the two
        // together.
        tree.writeSized("home/.cache/a.bin", 2000);
        tree.writeSized("home/.cache/b.bin", 3000);
        tree.writeSized("home/.cache/c.bin", 5000);
        tree.writeSized("home/.local/share/Trash/files/old.txt", 1500);
        tree.writeSized("home/.local/share/Trash/files/older.txt", 2500);
        // "Do not ask again" is written here, never into the build's resources.
        tree.setEnv("TIDEWELL_RESOURCES", tree.mkdir("resources").string());
    }
    // Full path of a file in the fixture's user cache, used to check afterwards whether a clean
    // removed it.
    fs::path cache(const char* name) const { return tree.home() / ".cache" / name; }
};

// Labels hold rich text; loading it as HTML into a QTextDocument and reading it back as plain text
// drops the markup, so comparisons see only the words a user reads.
QString plainText(const QLabel* label) {
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// The detail page's total label as plain text, e.g. "14.00 KB Junk files found." after a scan of
// the fixture home.
QString headline(const FastCleanViewController& screen) {
    return plainText(screen.detailView()->totalSizeLabel());
}

// Builds the headline expected for a found size: found("14.00 KB") gives "14.00 KB Junk files
// found.".
QString found(const char* size) {
    return QStringLiteral("%1 Junk files found.").arg(QLatin1String(size));
}

// Clicks at (40, 40) inside the round main button; the same button means Scan, Stop or Clean
// depending on the page.
void clickMainButton(const FastCleanViewController& screen) {
    QTest::mouseClick(screen.mainButton(), Qt::LeftButton, {}, QPoint(40, 40));
}

// Returns the first button of the box with DestructiveRole, or nullptr when it has none.
QAbstractButton* deleteButton(const QMessageBox& question) {
    for (QAbstractButton* button : question.buttons()) {
        if (question.buttonRole(button) == QMessageBox::DestructiveRole) {
            return button;
        }
    }
    return nullptr;
}

// Presses Clean and says yes to the question before it.
void clean(const FastCleanViewController& screen, bool dontAskAgain = false) {
    // The click only opens the question; nothing is removed until its delete button is pressed
    // below.
    clickMainButton(screen);
    QMessageBox* question = screen.openQuestion();
    QVERIFY(question);
    // QTRY_VERIFY spins the event loop until the box is shown, so the clicks below reach a visible
    // window.
    QTRY_VERIFY(question->isVisible());
    // The box's check is set to the argument every time, so "Do not ask again" follows what the
    // test asked for rather than an earlier state.
    question->checkBox()->setChecked(dontAskAgain);
    QTest::mouseClick(deleteButton(*question), Qt::LeftButton);
}

// The detail page's selection line, compared as raw text, e.g. "Selected: 3 items (10.00 KB)".
QString selection(const FastCleanViewController& screen) {
    return screen.detailView()->selectionLabel()->text();
}

// The table's rows as shown: "name size" each.
QStringList shownRows(const FastCleanViewController& screen) {
    // Reads through the table's own model, so rows come in the order shown after sorting and
    // filtering, not in the category's item order.
    const QAbstractItemModel& shown = *screen.subDetailView()->subDetailTableView()->model();
    QStringList rows;
    for (int row = 0; row < shown.rowCount(); ++row) {
        rows << shown.index(row, FastCleanItemsModel::Name).data().toString() + QLatin1Char(' ') +
                    shown.index(row, FastCleanItemsModel::Size).data().toString();
    }
    return rows;
}

// Returns only once page 2 is reached, i.e. after the scan's reports have been delivered and the
// rows filled.
void scan(const FastCleanViewController& screen) {
    clickMainButton(screen);
    QTRY_COMPARE(screen.indexPage(), 2);
}

// Clicks a category row's box; it ticks or unticks every item of that category at once.
void clickCheckBox(const FastCleanViewController& screen, int row) {
    QTest::mouseClick(screen.typeView(row)->checkBox(), Qt::LeftButton);
}

// Opens the item list of a category row through its detail button.
void openCategory(const FastCleanViewController& screen, int row) {
    QTest::mouseClick(screen.typeView(row)->detailButton(), Qt::LeftButton);
}

// Row counts in view order: after a sort, row 0 is whatever the table shows first. The click lands
// in the centre of that row's check cell.
void clickItemBox(const FastCleanViewController& screen, int row) {
    QTableView* table = screen.subDetailView()->subDetailTableView();
    const QRect cell = table->visualRect(table->model()->index(row, FastCleanItemsModel::CheckBox));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

// Each item's selectState in the category's own item order, 1 ticked and 0 not; this order ignores
// any sorting of the table.
std::vector<int> ticks(const JunkTreeNode& category) {
    std::vector<int> result;
    for (const auto& item : category.detailChildren) {
        result.push_back(item->selectState);
    }
    return result;
}

// The real remover, for tests that want the ticked files truly gone.
RemovalResult removeFromDisk(const fs::path& path, const RemovalExpectation& found) {
    return LinuxFileRemover::shared().remove(path, found);
}

// A refusal with EBUSY and reason "<path>: busy"; the end page shows that reason verbatim in its
// reasons label.
RemovalResult refuse(const fs::path& path) {
    RemovalResult result;
    result.error = EBUSY;
    result.reason = path.string() + ": busy";
    return result;
}

// Holds a scan in its first category: the scan logs a skipped folder there, and waits in
// the log until released.
struct ScanHeldInFirstCategory : LogLineHold {
    // The symlink sysroot/var/crash points back at the tree's root; the scan logs it as skipped
    // while in its first category, and LogLineHold blocks on that line until release().
    explicit ScanHeldInFirstCategory(JunkHome& home) : LogLineHold("/var/crash: a symbolic link") {
        home.tree.mkdir("sysroot/var");
        home.tree.symlink(home.tree.root().string(), "sysroot/var/crash");
    }
};

// One screen on a fixture home, shown offscreen so that clicks land.
struct ScreenOnHome {
    // Declared before screen, so it is built first: its environment and files exist before the
    // controller is constructed, and it is destroyed after the controller.
    JunkHome home;
    FastCleanViewController screen;
    // Every change the screen makes to its details list is checked against the model rules.
    QAbstractItemModelTester rules{screen.subDetailView()->subDetailTableView()->model(),
                                   QAbstractItemModelTester::FailureReportingMode::QtTest};

    // Without an argument the screen removes files for real; it is shown so that geometry,
    // visibility and clicks behave as on a desktop.
    explicit ScreenOnHome(JunkClean::Remove remove = removeFromDisk)
        : screen(testRemoval(), std::move(remove)) {
        screen.show();
    }
};

} // namespace

class FastCleanViewControllerTest : public QObject {
    Q_OBJECT
private slots:
    // Before the first scan no category rows exist, so typeView(0) is null; the select-all button
    // already sits at its fixed place in the item list.
    void startsIdleWithScanButton() {
        ScreenOnHome fixture;
        const FastCleanViewController& screen = fixture.screen;
        QVERIFY(screen.isCanClick());
        QCOMPARE(screen.indexPage(), 0);
        QCOMPARE(screen.mainButton()->textStr(), QStringLiteral("Scan"));
        QVERIFY(screen.mainButton()->isEnabled());
        QVERIFY(screen.mainView()->isVisible());
        QVERIFY(!screen.typeView(0));
        QCOMPARE(screen.subDetailView()->selectAllButton()->geometry(), QRect(13, 12, 16, 16));
    }

    // The screen reads page 1 and "Stop" as soon as Scan is clicked, before any report has been
    // delivered.
    void scanFillsRowsAndHeadline() {
        ScreenOnHome fixture;
        const FastCleanViewController& screen = fixture.screen;
        clickMainButton(screen);
        QCOMPARE(screen.indexPage(), 1);
        QCOMPARE(screen.mainButton()->textStr(), QStringLiteral("Stop"));
        QVERIFY(screen.detailView()->isVisible());
        for (int row = 0; row < 5; ++row) {
            // Five rows at an 82-pixel pitch: row r starts at y = 106 + 82 r, so row 4 sits at y =
            // 434.
            QCOMPARE(screen.typeView(row)->geometry(), QRect(60, 106 + 82 * row, 740, 82));
        }
        QTRY_COMPARE(screen.indexPage(), 2);

        QCOMPARE(screen.mainButton()->textStr(), QStringLiteral("Clean"));
        QVERIFY(screen.mainButton()->isVisible());
        QVERIFY(!screen.mainButton()->isScaning());
        QVERIFY(screen.mainButton()->isEnabled());
        // A finished scan leaves the round button's progress at 1.0.
        QCOMPARE(screen.mainButton()->percentage(), 1.0);
        // The headline counts everything found: 10000 cache bytes plus 4000 Trash bytes.
        QCOMPARE(headline(screen), found("14.00 KB"));
        // The cache comes ticked and the Trash not, so the selection is only the three cache
        // files, 10.00 KB.
        QCOMPARE(selection(screen), QStringLiteral("Selected: 3 items (10.00 KB)"));

        struct Expected {
            const char* size;
            const char* image;
            bool found;
        };
        // Only rows 0 and 4 found anything; the rows showing "0.00 KB" are drawn "disable", with a
        // grey size, a disabled box and no detail button.
        const Expected expected[] = {{"10.00 KB", "sel", true},
                                     {"0.00 KB", "disable", false},
                                     {"0.00 KB", "disable", false},
                                     {"0.00 KB", "disable", false},
                                     {"4.00 KB", "unsel", true}};
        for (int row = 0; row < 5; ++row) {
            const FastTypeView* view = screen.typeView(row);
            const Expected& want = expected[row];
            QVERIFY(!view->iconImageView()->pixmap().isNull());
            QCOMPARE(view->sizeLabel()->text(), QLatin1String(want.size));
            QCOMPARE(view->sizeLabel()->palette().color(QPalette::WindowText),
                     want.found ? QColor(Qt::white) : kGrey);
            QCOMPARE(view->checkImage(), QLatin1String(want.image));
            QCOMPARE(view->checkBox()->isEnabled(), want.found);
            QVERIFY(view->checkBox()->isVisible());
            QCOMPARE(view->detailButton()->isVisible(), want.found);
            QVERIFY(!view->loadingView()->isVisible());
        }
        // Both Trash items come unticked after a scan, which is why row 4 shows "unsel" while row
        // 0 shows "sel".
        QCOMPARE(ticks(*screen.allTypeArr()[4]), (std::vector<int>{0, 0}));
    }

    // What was found stays the headline's figure, as in the rows; the ticks have their own
    // line.
    void tickingCategoryTicksItsItemsAndTheSelectionLineFollows() {
        ScreenOnHome fixture;
        const FastCleanViewController& screen = fixture.screen;
        scan(screen);

        // Ticking row 4 ticks both Trash items, so the selection grows from 3 to 5 items and from
        // 10.00 KB to 14.00 KB.
        clickCheckBox(screen, 4);
        QCOMPARE(ticks(*screen.allTypeArr()[4]), (std::vector<int>{1, 1}));
        QCOMPARE(screen.typeView(4)->checkImage(), QStringLiteral("sel"));
        QCOMPARE(headline(screen), found("14.00 KB"));
        QCOMPARE(selection(screen), QStringLiteral("Selected: 5 items (14.00 KB)"));

        // Unticking row 0 clears its three items; the headline, totalSize 14000 and the row's own
        // "10.00 KB" stay put, and only the selection drops to the 2 Trash items, 4.00 KB.
        clickCheckBox(screen, 0);
        QCOMPARE(ticks(*screen.allTypeArr()[0]), (std::vector<int>{0, 0, 0}));
        QCOMPARE(screen.typeView(0)->checkImage(), QStringLiteral("unsel"));
        QCOMPARE(headline(screen), found("14.00 KB"));
        QCOMPARE(screen.totalSize(), 14000);
        QCOMPARE(screen.typeView(0)->sizeLabel()->text(), QStringLiteral("10.00 KB"));
        QCOMPARE(selection(screen), QStringLiteral("Selected: 2 items (4.00 KB)"));
    }

    void untickingEverythingDisablesMainButton() {
        ScreenOnHome fixture;
        const FastCleanViewController& screen = fixture.screen;
        scan(screen);
        // After a scan only the cache is ticked, so unticking row 0 leaves nothing ticked and the
        // main button disables; ticking row 4 enables it again.
        clickCheckBox(screen, 0);
        QVERIFY(!screen.mainButton()->isEnabled());
        QCOMPARE(headline(screen), found("14.00 KB"));
        QCOMPARE(selection(screen), QStringLiteral("Selected: 0 items"));
        clickCheckBox(screen, 4);
        QVERIFY(screen.mainButton()->isEnabled());
    }

    void untickedItemMakesRowHalfTicked() {
        ScreenOnHome fixture;
        const FastCleanViewController& screen = fixture.screen;
        scan(screen);
        // Opening a list hides the round button and shows the category's title and items in their
        // place.
        openCategory(screen, 0);
        const FastCleanItemsView* items = screen.subDetailView();
        QVERIFY(items->isVisible());
        QVERIFY(!screen.mainButton()->isVisible());
        QCOMPARE(items->subDetailTitleLabel()->text(), QStringLiteral("System Junk"));
        QCOMPARE(items->subDetailTableView()->model()->rowCount(), 3);
        QCOMPARE(items->selectFileLabel()->text(), QStringLiteral("Selected: 3 items (10.00 KB)"));

        // The list shows largest first (c, b, a), so view row 1 is b.bin, 3000 bytes: the
        // selection drops from 10.00 KB to 7.00 KB.
        clickItemBox(screen, 1);
        QCOMPARE(ticks(*screen.allTypeArr()[0]), (std::vector<int>{1, 0, 1}));
        QCOMPARE(items->selectFileLabel()->text(), QStringLiteral("Selected: 2 items (7.00 KB)"));
        // As these tests use it, 1 means every item ticked, 0 none and 2 some, as here.
        QCOMPARE(items->aSelectAllState(), 2);

        QTest::mouseClick(items->backToDetailButton(), Qt::LeftButton);
        QVERIFY(screen.detailView()->isVisible());
        QVERIFY(screen.mainButton()->isVisible());
        // Going back drops the list's node, so it holds no category while closed.
        QVERIFY(!items->selectTreeNode());
        // One unticked item of three turns the row "halfsel".
        QCOMPARE(screen.typeView(0)->checkImage(), QStringLiteral("halfsel"));
        QCOMPARE(headline(screen), found("14.00 KB"));
        QCOMPARE(selection(screen), QStringLiteral("Selected: 2 items (7.00 KB)"));
    }

    void costlyCacheIsOfferedUnticked() {
        ScreenOnHome fixture;
        // Written before the scan, so it is found as a fourth cache item of 4000 bytes.
        fixture.home.tree.writeSized("home/.cache/mesa_shader_cache/index", 4000);
        const FastCleanViewController& screen = fixture.screen;
        scan(screen);
        // That cache comes unticked while the others stay ticked; the row's size still counts all
        // four items, 14.00 KB.
        QCOMPARE(ticks(*screen.allTypeArr()[0]), (std::vector<int>{1, 1, 0, 1}));
        QCOMPARE(screen.allTypeArr()[0]->detailChildren[2]->title,
                 std::string("mesa_shader_cache"));
        QCOMPARE(screen.typeView(0)->checkImage(), QStringLiteral("halfsel"));
        QCOMPARE(screen.typeView(0)->sizeLabel()->text(), QStringLiteral("14.00 KB"));
    }

    void selectAllTicksSomeThenUnticksAll() {
        ScreenOnHome fixture;
        const FastCleanViewController& screen = fixture.screen;
        scan(screen);
        openCategory(screen, 0);
        const FastCleanItemsView* items = screen.subDetailView();
        // Unticking one item first leaves select-all in its partial state.
        clickItemBox(screen, 0);

        // From partial, select-all ticks every item (state 1); a second press unticks them all
        // (state 0) and, once back, leaves the main button disabled.
        QTest::mouseClick(items->selectAllButton(), Qt::LeftButton);
        QCOMPARE(ticks(*screen.allTypeArr()[0]), (std::vector<int>{1, 1, 1}));
        QCOMPARE(items->aSelectAllState(), 1);

        QTest::mouseClick(items->selectAllButton(), Qt::LeftButton);
        QCOMPARE(ticks(*screen.allTypeArr()[0]), (std::vector<int>{0, 0, 0}));
        QCOMPARE(items->aSelectAllState(), 0);
        QCOMPARE(items->selectFileLabel()->text(), QStringLiteral("Selected: 0 items"));
        QTest::mouseClick(items->backToDetailButton(), Qt::LeftButton);
        QVERIFY(!screen.mainButton()->isEnabled());
    }

    void cleanKeepsItemsThatCouldNotBeRemoved() {
        JunkHome home;
        // b.bin is refused; every other ticked path really goes.
        const fs::path stubborn = home.cache("b.bin");
        std::vector<bool> canClickDuringClean;
        // Set only after construction, since the callback needs the screen; it is read only during
        // the clean, by which time it points at the screen.
        FastCleanViewController* current = nullptr;
        FastCleanViewController screen(
            testRemoval(), [&](const fs::path& path, const RemovalExpectation& found) {
                // Records, for each removal call, whether the screen would take a click at that
                // moment.
                canClickDuringClean.push_back(current->isCanClick());
                return path == stubborn ? refuse(path) : removeFromDisk(path, found);
            });
        current = &screen;
        screen.show();
        scan(screen);

        // Only the three ticked cache files are cleaned; the Trash stays unticked.
        clean(screen);
        QVERIFY(!screen.isCanClick());
        // While cleaning, the round button shows "…" and is disabled, and only rows being cleaned
        // show a loading view in place of their box.
        QCOMPARE(screen.mainButton()->textStr(), QStringLiteral("…"));
        QVERIFY(!screen.mainButton()->isEnabled());
        QCOMPARE(headline(screen), QStringLiteral("Cleaning junk files, please wait…"));
        QVERIFY(screen.typeView(0)->loadingView()->isVisible());
        QVERIFY(!screen.typeView(4)->loadingView()->isVisible());
        QVERIFY(!screen.typeView(0)->checkBox()->isVisible());

        QTRY_VERIFY(screen.isCanClick());
        // One entry per cache file, all false: the screen takes no clicks during any removal.
        QCOMPARE(canClickDuringClean, std::vector<bool>(3, false));
        QCOMPARE(screen.indexPage(), 0);
        // The end page says what stayed and why; the total is only what went.
        const FastCleanEndView& end = *screen.cleanEndView();
        QVERIFY(end.isVisible());
        QCOMPARE(end.completedLabel()->text(), QStringLiteral("Cleaning incomplete"));
        // Only what went is counted: 10.00 KB ticked minus the refused 3.00 KB.
        QCOMPARE(end.cleanValueLabel()->text(), QStringLiteral("7.00 KB"));
        QVERIFY(end.stayedLabel()->isVisible());
        QCOMPARE(end.stayedLabel()->text(),
                 QStringLiteral(
                     "1 item (3.00 KB) could not be removed. They stay ticked: Back shows them."));
        QCOMPARE(end.reasonsLabel()->text(), QString::fromStdString(stubborn.string() + ": busy"));
        QCOMPARE(screen.mainButton()->textStr(), QStringLiteral("Scan"));
        QVERIFY(screen.mainButton()->isEnabled());

        const JunkTreeNode& system = *screen.allTypeArr()[0];
        // Removed items leave the category; only the refused b.bin is kept, still ticked, and the
        // row's size shrinks to its 3.00 KB.
        QCOMPARE(system.detailChildren.size(), 1U);
        QCOMPARE(system.detailChildren[0]->path, stubborn.string());
        QCOMPARE(system.detailChildren[0]->selectState, 1);
        QCOMPARE(system.size, std::string("3.00 KB"));
        QCOMPARE(screen.typeView(0)->sizeLabel()->text(), QStringLiteral("3.00 KB"));
        QVERIFY(fs::exists(stubborn));
        QVERIFY(!fs::exists(home.cache("a.bin")));
        // The unticked Trash was never touched and still lists its two items.
        QCOMPARE(screen.allTypeArr()[4]->detailChildren.size(), 2U);

        // Back shows what stayed where it was, still ticked, ready for another try.
        QTest::mouseClick(end.backHomeButton(), Qt::LeftButton);
        QVERIFY(screen.detailView()->isVisible());
        // After an incomplete clean, Back returns to the scanned page, not to the start.
        QCOMPARE(screen.indexPage(), 2);
        QCOMPARE(screen.mainButton()->textStr(), QStringLiteral("Clean"));
        QVERIFY(screen.mainButton()->isEnabled());
        // The headline now counts what is left: b.bin's 3000 bytes plus the Trash's 4000, 7.00 KB.
        QCOMPARE(headline(screen), found("7.00 KB"));
        QCOMPARE(selection(screen), QStringLiteral("Selected: 1 item (3.00 KB)"));
        QVERIFY(screen.typeView(0)->checkBox()->isVisible());
        QCOMPARE(screen.typeView(0)->checkImage(), QStringLiteral("sel"));
        QCOMPARE(screen.typeView(4)->checkImage(), QStringLiteral("unsel"));
        openCategory(screen, 0);
        QCOMPARE(screen.subDetailView()->selectFileLabel()->text(),
                 QStringLiteral("Selected: 1 item (3.00 KB)"));
    }

    void aCleanThatRemovedEverythingSaysSo() {
        ScreenOnHome fixture;
        const FastCleanViewController& screen = fixture.screen;
        scan(screen);
        clean(screen);
        // Nothing refused: the end page hides the stayed and reasons labels, and Back returns to
        // the start page with "Scan".
        QTRY_VERIFY(screen.cleanEndView()->isVisible());
        const FastCleanEndView& end = *screen.cleanEndView();
        QCOMPARE(end.completedLabel()->text(), QStringLiteral("Cleaning completed"));
        QCOMPARE(end.cleanValueLabel()->text(), QStringLiteral("10.00 KB"));
        QVERIFY(!end.stayedLabel()->isVisible());
        QVERIFY(!end.reasonsLabel()->isVisible());
        QTest::mouseClick(end.backHomeButton(), Qt::LeftButton);
        QVERIFY(screen.mainView()->isVisible());
        QCOMPARE(screen.indexPage(), 0);
        QCOMPARE(screen.mainButton()->textStr(), QStringLiteral("Scan"));
    }

    void cleanedTotalIsWhatWasFreed() {
        JunkHome home;
        // Only one item is ticked: 500 bytes, listed as "0.50 KB", and a hard link to a
        // document, which frees nothing.
        fs::remove_all(home.tree.home() / ".cache");
        home.tree.writeSized("home/.cache/half.bin", 500);
        const fs::path document = home.tree.writeSized("home/Documents/report.pdf", 4000);
        // The hard link puts a second name to the document's 4000 bytes in the cache, so the scan
        // counts it as cache junk.
        fs::create_hard_link(document, home.tree.home() / ".cache/report.pdf");
        FastCleanViewController screen(testRemoval(), removeFromDisk);
        screen.show();
        scan(screen);
        QCOMPARE(screen.allTypeArr()[0]->detailChildren[0]->size, std::string("0.50 KB"));
        // The found total counts the link in full: 500 + 4000 in the cache plus 4000 in the Trash,
        // 8.50 KB.
        QCOMPARE(headline(screen), found("8.50 KB"));
        clean(screen);
        QTRY_VERIFY(screen.cleanEndView()->isVisible());
        // Removing the link frees nothing while the document keeps the data, so the end page
        // reports the 500 bytes actually freed, in bytes rather than as the rounded "0.50 KB".
        QCOMPARE(screen.cleanEndView()->cleanValueLabel()->text(), QStringLiteral("500 bytes"));
    }

    void aScanFromTheCleanResultStartsFromScratch() {
        ScreenOnHome fixture([](const fs::path& path, const RemovalExpectation& found) {
            // c.bin, 5000 bytes, is refused; every other ticked path goes.
            return path.filename() == "c.bin" ? refuse(path) : removeFromDisk(path, found);
        });
        const FastCleanViewController& screen = fixture.screen;
        scan(screen);
        clickCheckBox(screen, 4);
        clean(screen);
        QTRY_VERIFY(screen.cleanEndView()->isVisible());
        // Everything ticked but c.bin went: 2000 + 3000 + 1500 + 2500 = 9000 bytes.
        QCOMPARE(screen.cleanEndView()->cleanValueLabel()->text(), QStringLiteral("9.00 KB"));

        QCOMPARE(screen.indexPage(), 0);
        // The rescan starts again from what is on disk: only c.bin is found, 5.00 KB, and the
        // emptied Trash row is disabled.
        scan(screen);
        QCOMPARE(headline(screen), found("5.00 KB"));
        QCOMPARE(screen.typeView(0)->checkImage(), QStringLiteral("sel"));
        QCOMPARE(screen.typeView(4)->checkImage(), QStringLiteral("disable"));
        QVERIFY(!screen.typeView(4)->detailButton()->isVisible());
    }

    void stopTakesEffectWhenTheNextCategoryBegins() {
        JunkHome home;
        // The scan waits in its first category until the stop has been pressed.
        ScanHeldInFirstCategory held(home);
        FastCleanViewController screen(testRemoval(), removeFromDisk);
        screen.show();
        clickMainButton(screen);
        // The scan is now blocked inside its first category, so the Stop below arrives
        // mid-category.
        held.waitUntilReached();
        clickMainButton(screen);
        // Stop keeps page 1 with the button disabled until the current category has finished.
        QCOMPARE(screen.indexPage(), 1);
        QVERIFY(!screen.mainButton()->isEnabled());
        held.release();
        QTRY_COMPARE(screen.indexPage(), 2);

        QCOMPARE(screen.mainButton()->textStr(), QStringLiteral("Clean"));
        // System Junk was under way and completed; the Trash was never read.
        QCOMPARE(screen.allTypeArr()[0]->detailChildren.size(), 3U);
        QVERIFY(screen.allTypeArr()[4]->detailChildren.empty());
        QCOMPARE(screen.typeView(4)->checkImage(), QStringLiteral("disable"));
        QVERIFY(screen.mainButton()->isEnabled());
    }

    // Each screen scans with its own callbacks: one that goes takes nothing from another.
    void aScreenThatGoesLeavesAnotherScanAlone() {
        JunkHome home;
        // The first screen finishes a scan before the hold exists, so only the second screen's
        // scan meets the held line.
        auto first = std::make_unique<FastCleanViewController>(testRemoval(), removeFromDisk);
        first->show();
        scan(*first);
        ScanHeldInFirstCategory held(home);
        FastCleanViewController second(testRemoval(), removeFromDisk);
        second.show();
        clickMainButton(second);
        held.waitUntilReached();
        // The first screen is destroyed while the second's scan is still blocked.
        first.reset();
        held.release();
        QTRY_COMPARE(second.indexPage(), 2);
        // The second scan still reports the full 14.00 KB once released.
        QCOMPARE(headline(second), found("14.00 KB"));
    }

    // A screen closed while its clean waits (as on a password prompt) goes at once; the
    // clean stops after that item and reports to nobody.
    void closingDuringACleanNeverWaits() {
        JunkHome home;
        // entered signals the first removal call; released, shared into the callback, keeps that
        // call blocked until the test lets go.
        std::promise<void> entered;
        std::promise<void> release;
        auto released = release.get_future().share();
        // Held by shared_ptr and captured by value, so the count lives as long as the callback,
        // even after the screen is gone.
        auto calls = std::make_shared<std::atomic<int>>(0);
        auto screen = std::make_unique<FastCleanViewController>(
            testRemoval(),
            [&entered, released, calls](const fs::path& path, const RemovalExpectation&) {
                // Only the first call blocks; every call is refused, so no file leaves the disk.
                if ((*calls)++ == 0) {
                    entered.set_value();
                    released.wait();
                }
                return refuse(path);
            });
        screen->show();
        scan(*screen);
        clean(*screen);
        entered.get_future().wait();
        QElapsedTimer closing;
        closing.start();
        // The screen is destroyed while its removal callback is still blocked; that must take
        // under a second.
        screen.reset();
        QVERIFY(closing.elapsed() < 1000);
        release.set_value();
        // Once the clean's thread has ended, whatever it posted is delivered (or dropped).
        Job::shutdown(std::chrono::seconds(10));
        QCoreApplication::processEvents();
        // One call in all: after the release the clean removes nothing further, though three items
        // were ticked.
        QCOMPARE(calls->load(), 1);
    }

    void categoryThatReadsEmptyIsNotCleaned() {
        ScreenOnHome fixture;
        TempTree& tree = fixture.home.tree;
        fs::remove_all(tree.home() / ".cache");
        // A 4-byte file is the cache's only item; it is listed as "0.00 KB", which makes the row
        // "disable".
        const fs::path tiny = tree.write("home/.cache/tiny", "4444");
        const FastCleanViewController& screen = fixture.screen;
        scan(screen);
        QCOMPARE(screen.typeView(0)->checkImage(), QStringLiteral("disable"));
        // With the only ticked item in a disabled row, nothing counts as ticked and the main
        // button stays off until the Trash is ticked.
        QVERIFY(!screen.mainButton()->isEnabled());
        clickCheckBox(screen, 4);
        clean(screen);
        QTRY_VERIFY(screen.cleanEndView()->isVisible());
        // The ticked 4-byte file survives the clean; only the Trash items go.
        QVERIFY(fs::exists(tiny));
        QVERIFY(!fs::exists(tree.home() / ".local/share/Trash/files/old.txt"));
    }

    void rightsEndWithTheClean() {
        ScreenOnHome fixture;
        const FastCleanViewController& screen = fixture.screen;
        // The password prompt, played by a script that grants at once.
        const fs::path grant = fixture.home.tree.write("grant", "#!/bin/sh\nexec \"$@\"\n");
        fs::permissions(grant, fs::perms::owner_all);
        fixture.home.tree.setEnv("TIDEWELL_ELEVATE", grant.string());
        PrivilegedRemoval& rights = testRemoval();
        scan(screen);
        // Authorization is obtained before the clean starts.
        QVERIFY(rights.allocAuthorization());
        clean(screen);
        QTRY_VERIFY(screen.cleanEndView()->isVisible());
        // After the clean the authorization is no longer valid.
        QVERIFY(!rights.isValidAuth());
    }

    void scanGoesOnWhenTheUserSwitchesModule() {
        JunkHome home;
        ShellFixture shell(&ModuleList::makeScreen);
        // The shell's second view object is the fast-clean screen; shell.click(1) shows it.
        auto* screen = dynamic_cast<FastCleanViewController*>(shell.viewMan.viewObjs().at(1));
        QVERIFY(screen);
        shell.click(1);
        clickMainButton(*screen);
        QCOMPARE(screen->indexPage(), 1);

        // Switching to another module mid-scan does not stop the scan: it still reaches page 2
        // with full totals.
        shell.click(5);
        QCOMPARE(shell.visibleScreen(), 5);
        QTRY_COMPARE(screen->indexPage(), 2);
        QCOMPARE(screen->typeView(0)->sizeLabel()->text(), QStringLiteral("10.00 KB"));
        QCOMPARE(headline(*screen), found("14.00 KB"));
    }

    // Nothing goes before the user has seen what goes and that it goes for good, the Trash
    // included; "Do not ask again" is remembered in the settings.
    void cleanAsksFirstUnlessToldNotTo() {
        ScreenOnHome fixture;
        const FastCleanViewController& screen = fixture.screen;
        scan(screen);
        // Ticking the Trash makes all five items part of the clean the question lists.
        clickCheckBox(screen, 4);
        clickMainButton(screen);
        QMessageBox* question = screen.openQuestion();
        QVERIFY(question);
        // Names come largest first: c 5000, b 3000, older 2500, a 2000, old 1500.
        QCOMPARE(question->text(), QStringLiteral("Delete 5 items (14.00 KB) for good?"));
        QCOMPARE(question->informativeText(),
                 QStringLiteral("c.bin\nb.bin\nolder.txt\na.bin\nold.txt\nThey are deleted, not "
                                "moved to the Trash; items already in the Trash are deleted for "
                                "good too."));
        // Cancel is the default button and "Do not ask again" starts unticked, so a hasty Enter or
        // Esc keeps everything.
        QCOMPARE(question->defaultButton(), question->button(QMessageBox::Cancel));
        QVERIFY(!question->checkBox()->isChecked());
        QCOMPARE(screen.mainButton()->textStr(), QStringLiteral("Clean"));
        // Until the question is answered the screen stays on "Clean" and still takes clicks.
        QVERIFY(screen.isCanClick());

        QTest::mouseClick(question->button(QMessageBox::Cancel), Qt::LeftButton);
        QTRY_VERIFY(!screen.openQuestion());
        QCOMPARE(screen.indexPage(), 2);
        QVERIFY(screen.mainButton()->isEnabled());
        QVERIFY(screen.isCanClick());
        QVERIFY(fs::exists(fixture.home.cache("a.bin")));
        // Cancel writes no "clean without asking" setting and leaves every file in place.
        QVERIFY(!SettingsFile::boolValue(FastCleanViewController::kCleanWithoutAskingKey));

        clean(screen, true);
        QTRY_VERIFY(screen.cleanEndView()->isVisible());
        QVERIFY(!fs::exists(fixture.home.tree.home() / ".local/share/Trash/files/old.txt"));
        // Saying yes with the box ticked stores the setting as true.
        QVERIFY(SettingsFile::boolValue(FastCleanViewController::kCleanWithoutAskingKey));

        // Told not to ask, the next clean starts at once.
        fixture.home.tree.writeSized("home/.cache/d.bin", 1000);
        QTest::mouseClick(screen.cleanEndView()->backHomeButton(), Qt::LeftButton);
        scan(screen);
        clickMainButton(screen);
        // With the setting stored, the Clean click opens no question and the clean runs straight
        // away, removing the newly written d.bin.
        QVERIFY(!screen.openQuestion());
        QTRY_VERIFY(screen.cleanEndView()->isVisible());
        QVERIFY(!fs::exists(fixture.home.cache("d.bin")));
    }

    // The items come largest first with their full paths; a header click sorts by that column,
    // the filter narrows by name or path, and the order holds while ticks change.
    void itemsListSortsFiltersAndKeepsItsOrder() {
        ScreenOnHome fixture;
        // The thumbnails folder is listed as one 4000-byte item named "thumbnails".
        fixture.home.tree.writeSized("home/.cache/thumbnails/large/1.png", 4000);
        const FastCleanViewController& screen = fixture.screen;
        scan(screen);
        openCategory(screen, 0);
        const FastCleanItemsView& items = *screen.subDetailView();
        QTableView* table = items.subDetailTableView();
        QCOMPARE(shownRows(screen),
                 (QStringList{QStringLiteral("c.bin 5.00 KB"), QStringLiteral("thumbnails 4.00 KB"),
                              QStringLiteral("b.bin 3.00 KB"), QStringLiteral("a.bin 2.00 KB")}));
        const QModelIndex path = table->model()->index(1, FastCleanItemsModel::Path);
        QCOMPARE(path.data().toString(),
                 QString::fromStdString((fixture.home.tree.home() / ".cache/thumbnails").string()));
        // The full path gets a column wider than 300 pixels.
        QVERIFY(table->visualRect(path).width() > 300);

        QHeaderView* header = table->horizontalHeader();
        const auto clickHeader = [&](int column) {
            // Clicks 60 pixels into the column's header section, which sorts the list by that
            // column.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              {header->sectionViewportPosition(column) + 60, header->height() / 2});
        };
        // A Name click sorts ascending by name, putting "thumbnails" after the ".bin" files.
        clickHeader(FastCleanItemsModel::Name);
        QCOMPARE(
            shownRows(screen),
            (QStringList{QStringLiteral("a.bin 2.00 KB"), QStringLiteral("b.bin 3.00 KB"),
                         QStringLiteral("c.bin 5.00 KB"), QStringLiteral("thumbnails 4.00 KB")}));
        // A tick changes nothing of the order; neither does coming back to the list.
        clickItemBox(screen, 0);
        // After the name sort, view row 0 is a.bin, which the tick check shows is also the
        // category's first item.
        QCOMPARE(ticks(*screen.allTypeArr()[0])[0], 0);
        QTest::mouseClick(items.backToDetailButton(), Qt::LeftButton);
        openCategory(screen, 0);
        QCOMPARE(shownRows(screen).first(), QStringLiteral("a.bin 2.00 KB"));

        // The filter ignores case: "THUMB" keeps only "thumbnails".
        QTest::keyClicks(items.filterEdit(), QStringLiteral("THUMB"));
        QCOMPARE(shownRows(screen), (QStringList{QStringLiteral("thumbnails 4.00 KB")}));
        // Select-all works on what the filter shows.
        QCOMPARE(items.aSelectAllState(), 1);
        QTest::mouseClick(items.selectAllButton(), Qt::LeftButton);
        // Select-all unticks the one shown item; b.bin and c.bin stay ticked, 3000 + 5000 = 8.00
        // KB.
        QCOMPARE(items.selectFileLabel()->text(), QStringLiteral("Selected: 2 items (8.00 KB)"));
        items.filterEdit()->clear();
        QCOMPARE(shownRows(screen).size(), 4);
        // With the filter cleared, three of four items are ticked, so select-all reads partial
        // again.
        QCOMPARE(items.aSelectAllState(), 2);
    }

    // A screen reader hears each row's tick from its check cell.
    void checkCellsTellScreenReadersTheirState() {
        ScreenOnHome fixture;
        const FastCleanViewController& screen = fixture.screen;
        scan(screen);
        openCategory(screen, 0);
        clickItemBox(screen, 1);
        // The three check cells as a screen reader hears them, with view row 1 (b.bin) unticked.
        QCOMPARE(accessibleTicks(*screen.subDetailView()->subDetailTableView(),
                                 FastCleanItemsModel::CheckBox, 3),
                 QStringLiteral("x-x"));
    }

    // The keyboard alone takes the screen from the scan to a clean: Tab to the round button
    // and through the rows, arrows within the lists, Space to press and tick, Esc to go back,
    // Enter for the round button.
    void keyboardDrivesScanToClean() {
        // Atomic because the removal callback reads it during the clean while the test writes it
        // between cleans.
        std::atomic<bool> refusing{true};
        ScreenOnHome fixture([&refusing](const fs::path& path, const RemovalExpectation& found) {
            return refusing && path.filename() == "c.bin" ? refuse(path)
                                                          : removeFromDisk(path, found);
        });
        FastCleanViewController& screen = fixture.screen;
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // Keys go where the focus is, as on a desktop.
        const auto key = [](Qt::Key which) {
            // A null widget makes keyClick send the key to whichever widget has the focus.
            QTest::keyClick(static_cast<QWidget*>(nullptr), which);
        };
        const auto focused = [] {
            return QApplication::focusWidget();
        };

        // The first Tab lands on the round button; Space starts the scan.
        key(Qt::Key_Tab);
        QCOMPARE(focused(), screen.mainButton());
        key(Qt::Key_Space);
        QTRY_COMPARE(screen.indexPage(), 2);

        // The rows come before the round button; Down skips the rows that found nothing.
        key(Qt::Key_Tab);
        QCOMPARE(focused(), screen.typeView(0)->checkBox());
        // Down skips rows 1 to 3, which found nothing, and goes straight to row 4.
        key(Qt::Key_Down);
        QCOMPARE(focused(), screen.typeView(4)->checkBox());
        key(Qt::Key_Up);
        QCOMPARE(focused(), screen.typeView(0)->checkBox());
        // Space toggles the focused box: row 0 goes unticked, then ticked again.
        key(Qt::Key_Space);
        QCOMPARE(screen.typeView(0)->checkImage(), QStringLiteral("unsel"));
        key(Qt::Key_Space);
        QCOMPARE(screen.typeView(0)->checkImage(), QStringLiteral("sel"));

        key(Qt::Key_Tab);
        QCOMPARE(focused(), screen.typeView(0)->detailButton());
        // Opening the list puts the focus in its table; Down moves to view row 1, b.bin, and Space
        // unticks it.
        key(Qt::Key_Space);
        QVERIFY(screen.subDetailView()->isVisible());
        QCOMPARE(focused(), screen.subDetailView()->subDetailTableView());
        key(Qt::Key_Down);
        key(Qt::Key_Space);
        QCOMPARE(ticks(*screen.allTypeArr()[0]), (std::vector<int>{1, 0, 1}));
        key(Qt::Key_Escape);
        QVERIFY(screen.detailView()->isVisible());
        // Esc closes the list and gives the focus back to the button that opened it.
        QCOMPARE(focused(), screen.typeView(0)->detailButton());
        QCOMPARE(screen.typeView(0)->checkImage(), QStringLiteral("halfsel"));

        // At most five Tabs to come round to the round button.
        for (int step = 0; step < 5 && focused() != screen.mainButton(); ++step) {
            key(Qt::Key_Tab);
        }
        QCOMPARE(focused(), screen.mainButton());
        // The question comes first; Cancel is its default, and Esc keeps everything.
        key(Qt::Key_Space);
        QVERIFY(screen.openQuestion());
        QVERIFY(QTest::qWaitForWindowActive(screen.openQuestion()));
        // The question takes the focus on its default button, Cancel, and Esc closes it with
        // nothing removed.
        QCOMPARE(focused(), screen.openQuestion()->defaultButton());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!screen.openQuestion());
        QVERIFY(fs::exists(fixture.home.cache("a.bin")));
        QCOMPARE(screen.indexPage(), 2);
        // A desktop gives the window back its activation once the question is gone.
        const auto backToWindow = [&] {
            screen.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&screen));
        };
        backToWindow();
        QCOMPARE(focused(), screen.mainButton());
        const auto sayDelete = [&] {
            QMessageBox* question = screen.openQuestion();
            QVERIFY(question);
            QVERIFY(QTest::qWaitForWindowActive(question));
            QAbstractButton* yes = deleteButton(*question);
            // Tabs at most five times to the question's delete button, then presses it with Space.
            for (int step = 0; step < 5 && focused() != yes; ++step) {
                key(Qt::Key_Tab);
            }
            QCOMPARE(focused(), yes);
            key(Qt::Key_Space);
            QTRY_VERIFY(!screen.openQuestion());
            backToWindow();
        };
        key(Qt::Key_Space);
        sayDelete();
        QTRY_VERIFY(screen.cleanEndView()->isVisible());
        QCOMPARE(screen.cleanEndView()->completedLabel()->text(),
                 QStringLiteral("Cleaning incomplete"));
        // c.bin is refused and b.bin was unticked, so the clean ends incomplete and b.bin stays.
        QVERIFY(fs::exists(fixture.home.cache("b.bin")));

        // What stayed is offered again; Enter tries once more.
        key(Qt::Key_Escape);
        QVERIFY(screen.detailView()->isVisible());
        QCOMPARE(screen.typeView(0)->checkImage(), QStringLiteral("halfsel"));
        refusing = false;
        // Return presses the round button; with refusing off, c.bin goes this time, and b.bin,
        // still unticked, stays.
        key(Qt::Key_Return);
        sayDelete();
        QTRY_VERIFY(screen.cleanEndView()->isVisible());
        QCOMPARE(screen.cleanEndView()->completedLabel()->text(),
                 QStringLiteral("Cleaning completed"));
        QVERIFY(!fs::exists(fixture.home.cache("c.bin")));
        QVERIFY(fs::exists(fixture.home.cache("b.bin")));
        // After a complete clean, Esc goes back to the start page.
        key(Qt::Key_Escape);
        QVERIFY(screen.mainView()->isVisible());
    }

    // With TIDEWELL_PAGE_SHOTS set, writes the pages (and the busy states) as PNG files there.
    void writesPageShots() {
        const QString folder = qEnvironmentVariable("TIDEWELL_PAGE_SHOTS");
        // Skipped unless a folder is given; otherwise every shot is written there.
        if (folder.isEmpty()) {
            QSKIP("TIDEWELL_PAGE_SHOTS is not set");
        }
        JunkHome home;
        // Extra items of several sizes give the shots fuller rows and lists.
        home.tree.writeSized("home/.cache/thumbnails/large/1.png", 2'400'000);
        home.tree.writeSized("home/.cache/mesa_shader_cache/index", 7'300'000);
        home.tree.writeSized("home/.var/app/org.example.Editor/cache/fontconfig/x", 820'000);
        home.tree.writeSized("home/.local/share/Trash/files/holiday.mov", 310'000'000);
        FastCleanViewController screen(testRemoval(), removeFromDisk);
        screen.show();
        QVERIFY(QDir().mkpath(folder));
        const auto shoot = [&](const char* name) {
            QVERIFY(screen.grab().save(QDir(folder).filePath(QLatin1String(name))));
        };
        shoot("1-start.png");
        clickMainButton(screen);
        // Grabbed before the scan's reports are delivered: every row still busy.
        shoot("2-scanning.png");
        QTRY_COMPARE(screen.indexPage(), 2);
        shoot("3-categories.png");
        openCategory(screen, 0);
        clickItemBox(screen, 1);
        shoot("4-items.png");
        QTest::mouseClick(screen.subDetailView()->backToDetailButton(), Qt::LeftButton);
        clean(screen);
        // Shot right after the clean is confirmed, while the rows still show their busy state.
        shoot("5-cleaning.png");
        QTRY_VERIFY(screen.cleanEndView()->isVisible());
        shoot("6-clean-result.png");
    }
};

// QTEST_MAIN creates the application the widgets need and runs each private slot as a test; the
// .moc include after it supplies the meta-object for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(FastCleanViewControllerTest)
#include "FastCleanViewControllerTest.moc"
