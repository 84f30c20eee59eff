/*
 * Drives the duplicate finder's Qt screen end to end, offscreen, against a temporary folder whose
 * duplicate sets and byte counts are fixed. Screen builds the controller on that folder and clicks
 * through it as a user would: search, tick copies, groups and the header, sort, remove, stop and
 * close. A QAbstractItemModelTester watches every change to the outline model. TestRemover wraps
 * the ordinary Linux remover so that a test can hold a removal on the worker or fail it with an
 * errno. LogicAlone instead runs the logic behind a counting delegate, so a test can delete it
 * mid-job and check that nothing is reported afterwards.
 */
#include "duplicates/gui/DuplicateViewController.h"

#include "common/Job.h"
#include "common/PrivilegedRemoval.h"
#include "duplicates/DuplicateNodeData.h"
#include "duplicates/gui/DuplicateCleanerViewDelegate.h"
#include "duplicates/gui/DuplicateOutlineModel.h"
#include "duplicates/gui/DuplicateProgressView.h"
#include "duplicates/gui/DuplicateResultView.h"
#include "duplicates/gui/DuplicateStartView.h"
#include "platform/removal/LinuxFileRemover.h"
#include "support/LogLineHold.h"
#include "support/TempTree.h"
#include "ui/CircularIndicator.h"
#include "ui/ModuleStyle.h"
#include "ui/NamesList.h"
#include "ui/RemovalQuestionDialog.h"
#include "ui/UiText.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>
#include <QtTest>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>

namespace fs = std::filesystem;

namespace {

// The same number picks a segment button in Screen::showSegment and a tree in trees().root(), so
// All is the tree holding every group and each other value is one kind of file.
enum Segment {
    All = 0,
    Documents = 1,
    Videos = 2,
    Music = 3,
    Archives = 4,
    Pictures = 5,
    Others = 6
};

// A folder with: report.PDF twice and notes.txt three times (Documents, five copies),
// data.tar.gz twice (Others), photo.jpg twice (Pictures), and files without a twin.
struct DuplicateFolder {
    // The tree is declared before root because members are initialised in declaration order, and
    // root's initialiser calls tree.mkdir.
    TempTree tree;
    fs::path root;

    // The byte counts are what later assertions add up: each report.PDF and notes.txt holds 22
    // bytes, so a pair of reports is 44. Each archive copy is 24 bytes and each photo 3000.
    // unique.txt has no twin, so a search finds nine copies, not ten: 2 + 3 + 2 + 2.
    explicit DuplicateFolder(const std::string& name = "search") : root(tree.mkdir(name)) {
        tree.write(name + "/a/report.PDF", "the report, same bytes");
        tree.write(name + "/b/report.PDF", "the report, same bytes");
        tree.write(name + "/a/notes.txt", "some notes that repeat");
        tree.write(name + "/b/notes.txt", "some notes that repeat");
        tree.write(name + "/c/notes.txt", "some notes that repeat");
        tree.write(name + "/a/data.tar.gz", "compressed archive bytes");
        tree.write(name + "/c/data.tar.gz", "compressed archive bytes");
        tree.write(name + "/a/photo.jpg", std::string(3000, 'p'));
        tree.write(name + "/b/photo.jpg", std::string(3000, 'p'));
        tree.write(name + "/a/unique.txt", "nothing else like it");
    }
    // Gives the folder in the QString form that viewDragAction and the title assertions take.
    QString path() const { return QString::fromStdString(root.string()); }
};

// Gives a node's data as DuplicateNodeData, which holds the name, selectNum and fileSize the tests
// compare.
const DuplicateNodeData& data(const TreeNode& node) {
    return static_cast<const DuplicateNodeData&>(node.nodeData());
}

// Looks only at the root's direct children, the groups, and returns the first one with that name.
// A null root, as for a segment with no results, gives nullptr, so absence can be asserted either
// way.
TreeNode::Ptr groupNamed(const TreeNode::Ptr& root, const std::string& name) {
    if (root) {
        for (const auto& group : root->children()) {
            if (data(*group).name == name) {
                return group;
            }
        }
    }
    return nullptr;
}

// The names are sorted so that a comparison does not depend on how the outline happens to be
// sorted.
std::vector<std::string> groupNames(const TreeNode::Ptr& root) {
    std::vector<std::string> names;
    for (const auto& group : root->children()) {
        names.push_back(data(*group).name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The fixture's ordinary delete, with a say before each removal: a test may hold a removal
// there or make it fail with an errno. Runs on the removal worker.
class TestRemover : public FileRemover {
public:
    // Called on the removal worker before every file. An empty function lets every removal go
    // through.
    std::function<int(const fs::path&)> beforeRemoval; // errno to fail with, 0 to go on

    // Whether a file can be deleted, and making it so, go unchanged to the shared Linux remover;
    // only remove() is intercepted.
    bool isDeletable(const fs::path& path) override {
        return LinuxFileRemover::shared().isDeletable(path);
    }
    bool makeDeletable(const fs::path& path, std::string& error) override {
        return LinuxFileRemover::shared().makeDeletable(path, error);
    }
    // A zero from beforeRemoval hands the file to the real remover. Otherwise the file stays, and
    // the result carries the errno and a "path: strerror" reason, which is the text
    // aCopyThatResistsStaysAndIsReported expects on the sheet and the summary page.
    RemovalResult remove(const fs::path& path, const RemovalExpectation& expect) override {
        RemovalResult result;
        result.error = beforeRemoval ? beforeRemoval(path) : 0;
        if (result.error == 0) {
            return LinuxFileRemover::shared().remove(path, expect);
        }
        result.reason = path.string() + ": " + std::strerror(result.error);
        return result;
    }
};

// Short delays; a stop or a confirmation acts as soon as the event loop runs.
DuplicateCleanerView::Options quick(PrivilegedRemoval& authorization) {
    // Every screen in these tests shares the one authorization object it is given, and through it
    // the fixture's remover.
    DuplicateCleanerView::Options options;
    options.authorization = &authorization;
    // A 10 ms button delay keeps the timed state changes short. A zero stop delay lets a stopped
    // search return at once; stopReturnWaitsItsDelay raises it to 400 to check that the delay
    // holds.
    options.delayBtnChangeStateTime = 10;
    options.stopReturnTime = 0;
    options.removeDelayTime = 0;
    return options;
}

// Hidden message boxes left over from earlier questions are skipped, so only the one the user
// would see counts.
QMessageBox* openSheet(const QWidget& window) {
    for (QMessageBox* box : window.findChildren<QMessageBox*>()) {
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// Waits for a sheet, clicks the given button, then waits for the sheet to close, so that the next
// step cannot find the same box again.
void answerSheet(const QWidget& window, QMessageBox::StandardButton answer) {
    QTRY_VERIFY(openSheet(window));
    QMessageBox* box = openSheet(window);
    QTest::mouseClick(box->button(answer), Qt::LeftButton);
    QTRY_VERIFY(!openSheet(window));
}

// The module screen on a fixture folder, shown offscreen so that clicks land.
struct Screen {
    // The declaration order matters: authorization holds the remover, and the screen's options
    // hold a pointer to authorization. Members are destroyed in reverse, so the screen goes first,
    // before anything it points at.
    DuplicateFolder folder;
    TestRemover remover;
    PrivilegedRemoval authorization{remover};
    DuplicateViewController screen{quick(authorization)};
    // Every change the screen makes to its outline is checked against the model rules.
    QAbstractItemModelTester rules{screen.logic()->resultView()->outlineView()->model(),
                                   QAbstractItemModelTester::FailureReportingMode::QtTest};

    // Showing the window gives the widgets real geometry, which visualRect and the mouse clicks
    // below need in order to land.
    explicit Screen(const std::string& folderName = "search") : folder(folderName) {
        screen.show();
    }
    DuplicateCleanerView& logic() const { return *screen.logic(); }
    DuplicateResultView& results() const { return *logic().resultView(); }
    DuplicateOutlineModel& model() const { return *results().model(); }
    QTreeView& outline() const { return *results().outlineView(); }

    // Starts the search as a folder drop would and waits for page 2, the results.
    void search() const {
        logic().viewDragAction(folder.path());
        QTRY_COMPARE(screen.indexPage(), 2);
    }
    // Clicks the segment button whose index is the Segment value, for example Documents = 1.
    void showSegment(int segment) const {
        QTest::mouseClick(results().segment()->button(segment), Qt::LeftButton);
    }
    // Looks in the tree currently shown, so a group outside the shown segment reads as null.
    TreeNode::Ptr group(const std::string& name) const {
        return groupNamed(logic().treeData(), name);
    }
    // A copy's row has no visual rect while its group is collapsed, so the parent is expanded
    // first. The row is then scrolled into view so that the centre of its Checkbox cell lies
    // inside the viewport, where the click goes.
    void clickBox(const TreeNode* node) const {
        const QModelIndex index = model().indexOf(node, DuplicateOutlineModel::Checkbox);
        QVERIFY(index.isValid());
        if (index.parent().isValid()) {
            outline().expand(index.parent().siblingAtColumn(0));
        }
        outline().scrollTo(index);
        QTest::mouseClick(outline().viewport(), Qt::LeftButton, {},
                          outline().visualRect(index).center());
    }
    // Clicks the middle of a header section, taken from the section's offset and width in the
    // header's viewport, so that it works after scrolling or resizing.
    void clickHeader(int column) const {
        QHeaderView* header = outline().header();
        const QPoint centre(header->sectionViewportPosition(column) +
                                header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }
    QString title() const { return results().titleLabel()->text(); }
    // Presses Remove; answers the confirmation it opens.
    RemovalQuestionDialog* confirmation() const {
        // QPoint(40, 40) lands inside the main button; on the results page that button reads
        // Remove.
        QTest::mouseClick(screen.mainButton(), Qt::LeftButton, {}, QPoint(40, 40));
        // Null when nothing was ticked, or when the dialog exists but is not shown.
        RemovalQuestionDialog* confirm = screen.findChild<RemovalQuestionDialog*>();
        return confirm && confirm->isVisible() ? confirm : nullptr;
    }
    // Fails the running test if Remove opened no confirmation.
    void remove() const {
        RemovalQuestionDialog* confirm = confirmation();
        QVERIFY(confirm);
        QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
    }
    // The line under the outline after a removal, and what stayed.
    QString summaryHeading() const { return results().summaryHeadingLabel()->text(); }
    // Waits for a removal to have run to its end.
    void waitForRemoval(const std::string& gone) const {
        // Both waits are needed: the group leaving the All tree shows that the removal reached the
        // results, and isRemoving turning false shows that the run itself has ended.
        QTRY_VERIFY(!groupNamed(logic().trees().root(0), gone));
        QTRY_VERIFY(!logic().isRemoving());
    }
};

// Counts what the logic tells the module screen around it.
struct CountingDelegate : DuplicateCleanerViewDelegate {
    // Counts calls of every kind; a test resets it to zero and then expects it to stay there.
    int calls = 0;
    // Becomes true once the search has handed over its results.
    bool detailShown = false;

    void changeToProgressView() override { ++calls; }
    void changeToDetailView() override {
        ++calls;
        detailShown = true;
    }
    void backButtonAction() override { ++calls; }
    void changeMainButtonStart(bool) override { ++calls; }
    void toProWithValue(double) override { ++calls; }
    void showRemovalProgress(bool) override { ++calls; }
};

// The logic on its own before a counting delegate, which outlives it: a test can close the
// logic while its job is held and see that nothing reaches the screen that went.
struct LogicAlone {
    // The delegate is declared before logic, so it is built first and is still alive when the
    // logic is deleted.
    DuplicateFolder folder;
    TestRemover remover;
    PrivilegedRemoval authorization{remover};
    CountingDelegate delegate;
    DuplicateCleanerView* logic = new DuplicateCleanerView(&delegate, quick(authorization));

    // After close() the pointer is null, and deleting a null pointer does nothing, so the logic is
    // never deleted twice.
    ~LogicAlone() { delete logic; }
    LogicAlone() = default;
    // Copying is forbidden because two copies would delete the same logic.
    LogicAlone(const LogicAlone&) = delete;
    LogicAlone& operator=(const LogicAlone&) = delete;

    // Closes the logic; answers how long that took, in ms.
    qint64 close() {
        delegate.calls = 0;
        QElapsedTimer closing;
        closing.start();
        delete logic;
        logic = nullptr;
        return closing.elapsed();
    }
    // Waits for the closed logic's job to end, then delivers whatever it posted.
    static void settle() {
        // Waits up to 10 s for the closed logic's background job, then runs the event loop once,
        // so any queued posts would reach the delegate and raise its count.
        Job::shutdown(std::chrono::seconds(10));
        QCoreApplication::processEvents();
    }
};

// One selectNum per copy, in row order, for example {1, 1, 0} when all but the last copy are
// ticked.
std::vector<int> leafTicks(const TreeNode& group) {
    std::vector<int> ticks;
    for (const auto& leaf : group.children()) {
        ticks.push_back(data(*leaf).selectNum);
    }
    return ticks;
}

} // namespace

// Each slot builds its own fixture folder and screen, so no state carries from one test to the
// next.
class DuplicateViewControllerTest : public QObject {
    Q_OBJECT
private slots:
    // Before any search the main button reads Add, and the path to search defaults to the home
    // folder.
    void startsOnTheAddPage() {
        Screen fixture;
        QVERIFY(fixture.screen.isCanClick());
        QCOMPARE(fixture.screen.indexPage(), 0);
        QCOMPARE(fixture.screen.mainButton()->textStr(), QStringLiteral("Add"));
        QVERIFY(fixture.screen.mainButton()->isEnabled());
        QVERIFY(fixture.logic().startView()->isVisible());
        QCOMPARE(fixture.logic().searchPath(), QDir::homePath());
    }

    // viewDragAction switches to page 1 at once: the button reads Stop and is disabled, and the
    // search has not finished. The results page follows when the search ends.
    void searchEndsOnResultsWithGroupsByKind() {
        Screen fixture;
        fixture.logic().viewDragAction(fixture.folder.path());
        QCOMPARE(fixture.screen.indexPage(), 1);
        QCOMPARE(fixture.screen.mainButton()->textStr(), QStringLiteral("Stop"));
        QVERIFY(!fixture.screen.mainButton()->isEnabled());
        QVERIFY(!fixture.logic().bSearchFinished());
        QTRY_COMPARE(fixture.screen.indexPage(), 2);

        QVERIFY(fixture.logic().bSearchFinished());
        // Remove stays disabled until something is ticked.
        QCOMPARE(fixture.screen.mainButton()->textStr(), QStringLiteral("Remove"));
        QVERIFY(!fixture.screen.mainButton()->isEnabled());
        QVERIFY(fixture.outline().isVisible());
        QVERIFY(!fixture.results().emptyView()->isVisible());
        QVERIFY(fixture.outline().isExpanded(fixture.model().index(0, 0)));

        const DuplicateTrees& trees = fixture.logic().trees();
        using Names = std::vector<std::string>;
        // unique.txt forms no group. data.tar.gz lands in Others, so Videos, Music and Archives
        // stay empty.
        QCOMPARE(groupNames(trees.root(All)),
                 (Names{"data.tar.gz", "notes.txt", "photo.jpg", "report.PDF"}));
        QCOMPARE(groupNames(trees.root(Documents)), (Names{"notes.txt", "report.PDF"}));
        QCOMPARE(groupNames(trees.root(Others)), (Names{"data.tar.gz"}));
        QCOMPARE(groupNames(trees.root(Pictures)), (Names{"photo.jpg"}));
        for (int segment : {Videos, Music, Archives}) {
            QCOMPARE(trees.root(segment)->numberOfChildren(), std::size_t{0});
        }
        // One node, two trees.
        QCOMPARE(groupNamed(trees.root(All), "report.PDF"),
                 groupNamed(trees.root(Documents), "report.PDF"));
        // 9 counts the copies in groups (2 + 3 + 2 + 2), and the folder is named by its last
        // component.
        QCOMPARE(fixture.title(), QStringLiteral("9 files in search, selected 0 files in All."));
        QCOMPARE(fixture.results().titleLabel()->toolTip(), QStringLiteral("9 files in search"));
    }

    // The group row has a tick count and a total size but no date. A copy row has a name, size and
    // date but no count.
    void outlineColumnsShowGroupAndCopy() {
        Screen fixture;
        fixture.search();
        const TreeNode::Ptr group = fixture.group("photo.jpg");
        const TreeNode* leaf = group->childAtIndex(0).get();
        const DuplicateOutlineModel& model = fixture.model();
        QCOMPARE(
            model.headerData(DuplicateOutlineModel::NameColumn, Qt::Horizontal, Qt::DisplayRole)
                .toString(),
            QStringLiteral("Name"));
        auto cell = [&](const TreeNode* node, int column) {
            return model.indexOf(node, column).data().toString();
        };
        QCOMPARE(cell(group.get(), DuplicateOutlineModel::AllSelectNum), QStringLiteral("0/2"));
        // The group's size is the sum of its two 3000-byte copies, shown as 6.00 KB; each copy
        // shows 3.00 KB.
        QCOMPARE(cell(group.get(), DuplicateOutlineModel::FileSize), QStringLiteral("6.00 KB"));
        QCOMPARE(cell(group.get(), DuplicateOutlineModel::ModifyDate), QString());
        QCOMPARE(cell(leaf, DuplicateOutlineModel::NameColumn),
                 QString::fromStdString(data(*leaf).name));
        QCOMPARE(cell(leaf, DuplicateOutlineModel::AllSelectNum), QString());
        QCOMPARE(cell(leaf, DuplicateOutlineModel::FileSize), QStringLiteral("3.00 KB"));
        QVERIFY(!cell(leaf, DuplicateOutlineModel::ModifyDate).isEmpty());
        QCOMPARE(model.indexOf(leaf).data(Qt::ToolTipRole).toString(),
                 QString::fromStdString(data(*leaf).name));
        const QIcon groupIcon = model.indexOf(group.get(), DuplicateOutlineModel::NameColumn)
                                    .data(Qt::DecorationRole)
                                    .value<QIcon>();
        QVERIFY(!groupIcon.isNull());
        // The group icon is provided at 30 by 30 pixels.
        QCOMPARE(groupIcon.availableSizes().value(0), QSize(30, 30));
        QCOMPARE(DuplicateOutlineModel::identifier(DuplicateOutlineModel::AllSelectNum),
                 QStringLiteral("allSelectNum"));
    }

    // A group click ticks every copy but the last one, here {1, 1, 0}, so one copy always stays.
    // The group's selectNum reads 2 for a partly ticked group, as against 1 for a fully ticked one
    // in tickingTheLastCopyAsksFirst.
    void tickingAGroupOfThreeKeepsTheLastCopy() {
        Screen fixture;
        fixture.search();
        const TreeNode::Ptr notes = fixture.group("notes.txt");
        fixture.clickBox(notes.get());
        QCOMPARE(leafTicks(*notes), (std::vector<int>{1, 1, 0}));
        QCOMPARE(data(*notes).selectNum, 2);
        QCOMPARE(fixture.model()
                     .indexOf(notes.get(), DuplicateOutlineModel::AllSelectNum)
                     .data()
                     .toString(),
                 QStringLiteral("2/3"));
        QCOMPARE(fixture.logic().ticks().allSelectNumArr().size(), std::size_t{2});
        QVERIFY(fixture.screen.mainButton()->isEnabled());
        // The header box shows halfsel while some but not all copies are ticked, and unsel while
        // none are.
        QCOMPARE(fixture.model().headerImage(), QStringLiteral("halfsel"));

        // A second click unticks the whole group.
        fixture.clickBox(notes.get());
        QCOMPARE(leafTicks(*notes), (std::vector<int>{0, 0, 0}));
        QCOMPARE(fixture.model()
                     .indexOf(notes.get(), DuplicateOutlineModel::AllSelectNum)
                     .data()
                     .toString(),
                 QStringLiteral("0/3"));
        QVERIFY(!fixture.screen.mainButton()->isEnabled());
        QCOMPARE(fixture.model().headerImage(), QStringLiteral("unsel"));
    }

    // Cancel leaves only the first copy ticked, a partial group (2) labelled 1/2. OK ticks both, a
    // full group (1) labelled 2/2.
    void tickingTheLastCopyAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<std::vector<int>>("ticks");
        QTest::addColumn<int>("groupState");
        QTest::addColumn<QString>("label");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << std::vector<int>{1, 0} << 2
                                << QStringLiteral("1/2");
        QTest::newRow("ok") << int(QMessageBox::Ok) << std::vector<int>{1, 1} << 1
                            << QStringLiteral("2/2");
    }
    void tickingTheLastCopyAsksFirst() {
        QFETCH(int, answer);
        Screen fixture;
        fixture.search();
        const TreeNode::Ptr report = fixture.group("report.PDF");
        // Ticking one copy out of two needs no question, because one copy still stays.
        fixture.clickBox(report->childAtIndex(0).get());
        QCOMPARE(leafTicks(*report), (std::vector<int>{1, 0}));
        QVERIFY(!openSheet(fixture.screen));

        // Ticking the last unticked copy would leave none, so a sheet asks first.
        fixture.clickBox(report->childAtIndex(1).get());
        QTRY_VERIFY(openSheet(fixture.screen));
        QMessageBox* question = openSheet(fixture.screen);
        QCOMPARE(question->text(),
                 QStringLiteral("Are you sure you want to delete all the duplicate files?"));
        // It names what would be lost, and Enter does not say yes by reflex.
        QCOMPARE(question->informativeText(), QStringLiteral("report.PDF\nNo copy will remain."));
        // Cancel is the default button, so pressing Enter does not remove every copy.
        QCOMPARE(question->defaultButton(), question->button(QMessageBox::Cancel));
        answerSheet(fixture.screen, static_cast<QMessageBox::StandardButton>(answer));

        QTEST(leafTicks(*report), "ticks");
        QTEST(data(*report).selectNum, "groupState");
        QTEST(fixture.model()
                  .indexOf(report.get(), DuplicateOutlineModel::AllSelectNum)
                  .data()
                  .toString(),
              "label");
        // Unticking a copy of a fully ticked group makes it halfway again.
        if (answer == QMessageBox::Ok) {
            // Dropping one tick from 2/2 leaves {0, 1}, a partial group.
            fixture.clickBox(report->childAtIndex(0).get());
            QCOMPARE(leafTicks(*report), (std::vector<int>{0, 1}));
            QCOMPARE(data(*report).selectNum, 2);
        }
    }

    // The copy a group keeps shows a "Kept" tag in its row, drawn in the tag's colours.
    void theKeptCopyIsMarked() {
        Screen fixture;
        fixture.search();
        const TreeNode::Ptr notes = fixture.group("notes.txt");
        // Each copy's cell, "Kept" where the tag is drawn.
        const auto kept = [&] {
            QStringList marks;
            for (const auto& leaf : notes->children()) {
                const QModelIndex cell =
                    fixture.model().indexOf(leaf.get(), DuplicateOutlineModel::AllSelectNum);
                const bool tagged = cell.data(DuplicateOutlineModel::KeptRole).toBool();
                marks << (tagged ? cell.data().toString()
                                 : cell.data().toString() + QLatin1Char('-'));
            }
            return marks.join(QLatin1Char(' '));
        };
        QCOMPARE(kept(), QStringLiteral("- - -"));
        fixture.clickBox(notes.get());
        // After a group click only the third copy stays unticked, so it is the one tagged.
        QCOMPARE(kept(), QStringLiteral("- - Kept"));
        const QModelIndex tagCell = fixture.model().indexOf(notes->childAtIndex(2).get(),
                                                            DuplicateOutlineModel::AllSelectNum);
        fixture.outline().scrollTo(tagCell);
        const QRect cell = fixture.outline().visualRect(tagCell);
        // Grabs the drawn cell and samples 6 px above its middle, inside the tag but above its
        // word, where the tag's background colour shows.
        const QImage drawn = fixture.outline().viewport()->grab(cell).toImage();
        // Above the word, inside the tag.
        QCOMPARE(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2 - 6),
                 ModuleStyle::tagBackground());
        // Unticking another copy leaves two: neither is singled out.
        fixture.clickBox(notes->childAtIndex(0).get());
        // With two copies unticked, a removal would leave both, so neither is the kept one.
        QCOMPARE(kept(), QStringLiteral("- - -"));
        // Ticking by hand moves the kept copy.
        fixture.clickBox(notes->childAtIndex(2).get());
        // Ticking the third copy by hand leaves only the first unticked, so the tag moves to it.
        QCOMPARE(kept(), QStringLiteral("Kept - -"));
    }

    // A screen reader learns each box's tick from the outline's cells, not only its name.
    void checkCellsTellScreenReadersTheirState() {
        // As with a screen reader running: the outline reports its changes.
        QAccessible::setActive(true);
        // Accessibility is switched on before the screen exists, so the outline is built with its
        // accessible interfaces live.
        Screen fixture;
        fixture.search();
        // The first group is open: its row, then its copies' rows.
        const QModelIndex first = fixture.model().index(0, 0);
        // After a search the first group is expanded, so table rows 0 to copies are the group and
        // then its copies.
        const TreeNode* group = fixture.model().nodeAt(first);
        const int copies = fixture.model().rowCount(first);
        QAccessibleInterface* outline = QAccessible::queryAccessibleInterface(&fixture.outline());
        QVERIFY(outline && outline->tableInterface());
        const auto boxes = [&] {
            QString states;
            // Row 0 is the group and rows 1 to copies are its copies, read through the accessible
            // table interface, not the model.
            for (int row = 0; row <= copies; ++row) {
                QAccessibleInterface* cell =
                    outline->tableInterface()->cellAt(row, DuplicateOutlineModel::Checkbox);
                // "?" for a cell that does not say it can be ticked.
                if (!cell || !cell->state().checkable) {
                    states += QLatin1Char('?');
                } else {
                    states += cell->state().checked ? QLatin1Char('x') : QLatin1Char('-');
                }
            }
            return states;
        };
        // Nothing is ticked yet: copies + 1 dashes, and every cell says it can be ticked.
        QCOMPARE(boxes(), QString(copies + 1, QLatin1Char('-')));
        fixture.clickBox(group);
        // The group is only partly ticked; every copy but the kept one is.
        QTRY_COMPARE(boxes(), QStringLiteral("-") + QString(copies - 1, QLatin1Char('x')) +
                                  QStringLiteral("-"));
        // The group reports PartiallyChecked, which the accessible cell reads as not checked:
        // hence the first "-" above.
        QCOMPARE(fixture.model()
                     .indexOf(group, DuplicateOutlineModel::Checkbox)
                     .data(Qt::CheckStateRole)
                     .value<Qt::CheckState>(),
                 Qt::PartiallyChecked);
        QAccessible::setActive(false);
    }

    // The search leaves out what programs keep for themselves unless the start page's tick
    // takes it in.
    void theStartPageTickTakesInHiddenAndApplicationFolders() {
        // XDG_CONFIG_HOME is pointed into the searched folder. Two identical "Login Data" files
        // are placed there, one under that config folder and one under a hidden folder, so only
        // the start page's tick decides whether they pair up.
        Screen fixture;
        TempTree& tree = fixture.folder.tree;
        tree.setEnv("XDG_CONFIG_HOME", (fixture.folder.root / "config").string());
        tree.write("search/config/app/Login Data", "stored logins, the same bytes");
        tree.write("search/.mozilla/Login Data", "stored logins, the same bytes");
        QCheckBox* include = fixture.logic().startView()->includeAppDataBox();
        QVERIFY(include->isVisible());
        QVERIFY(!include->isChecked());
        fixture.search();
        QVERIFY(!fixture.group("Login Data"));
        // Left out, the pair adds nothing: nine copies as in the plain fixture. Taken in, it adds
        // two: 11.
        QCOMPARE(DuplicateTrees::leafCount(fixture.logic().treeData().get()), 9);

        // Returns to the start page, where the include box can be clicked again.
        fixture.screen.backButtonAction();
        QTest::mouseClick(include, Qt::LeftButton);
        QVERIFY(include->isChecked());
        fixture.search();
        QVERIFY(fixture.group("Login Data"));
        QCOMPARE(DuplicateTrees::leafCount(fixture.logic().treeData().get()), 11);
    }

    // Space ticks the current row of the outline, Enter presses Remove, Esc cancels.
    void theOutlineWorksFromTheKeyboard() {
        Screen fixture;
        fixture.search();
        // The window must be active for the key clicks to reach the outline.
        fixture.screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fixture.screen));
        const TreeNode::Ptr notes = fixture.group("notes.txt");
        fixture.outline().setFocus(Qt::TabFocusReason);
        fixture.outline().setCurrentIndex(fixture.model().indexOf(notes.get()));
        // Space on the group's row acts as a click on its box: all but the last copy are ticked.
        QTest::keyClick(&fixture.outline(), Qt::Key_Space);
        QCOMPARE(leafTicks(*notes), (std::vector<int>{1, 1, 0}));
        QTest::keyClick(&fixture.outline(), Qt::Key_Return);
        RemovalQuestionDialog* confirm = fixture.screen.findChild<RemovalQuestionDialog*>();
        QVERIFY(confirm);
        QTRY_VERIFY(confirm->isVisible());
        // Esc closes the confirmation and the removal does not start.
        QTest::keyClick(confirm, Qt::Key_Escape);
        QTRY_VERIFY(!fixture.screen.findChild<RemovalQuestionDialog*>());
        // A confirmation would start the removal on the next turn of the event loop, so that turn
        // runs before the check.
        QCoreApplication::processEvents();
        QVERIFY(!fixture.logic().isRemoving());
        QCOMPARE(leafTicks(*notes), (std::vector<int>{1, 1, 0}));
        // Ctrl+A is the header's box: everything unticked again.
        QTest::keyClick(&fixture.outline(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(leafTicks(*notes), (std::vector<int>{0, 0, 0}));
    }

    void headerBoxTicksAllButOneCopyOfEveryShownGroup() {
        Screen fixture;
        fixture.search();
        // The header box acts only on the shown segment's groups: here notes.txt and report.PDF.
        fixture.showSegment(Documents);
        fixture.clickHeader(DuplicateOutlineModel::Checkbox);
        QCOMPARE(leafTicks(*fixture.group("notes.txt")), (std::vector<int>{1, 1, 0}));
        QCOMPARE(leafTicks(*fixture.group("report.PDF")), (std::vector<int>{1, 0}));
        QCOMPARE(fixture.model().headerImage(), QStringLiteral("halfsel"));
        // 3 = 2 from notes.txt + 1 from report.PDF, counted over All. 5 is the number of copies in
        // Documents.
        QCOMPARE(fixture.title(), QStringLiteral("5 files in Documents, selected 3 files in All."));
        // Other kinds are left alone, and the ticks show in All.
        QCOMPARE(leafTicks(*groupNamed(fixture.logic().trees().root(All), "photo.jpg")),
                 (std::vector<int>{0, 0}));

        // A second header click clears every tick, so there is nothing to remove and Remove is
        // disabled.
        fixture.clickHeader(DuplicateOutlineModel::Checkbox);
        QCOMPARE(leafTicks(*fixture.group("notes.txt")), (std::vector<int>{0, 0, 0}));
        QCOMPARE(fixture.model().headerImage(), QStringLiteral("unsel"));
        QVERIFY(fixture.logic().ticks().allSelectNumArr().empty());
        QVERIFY(!fixture.screen.mainButton()->isEnabled());

        // Every group fully ticked gives a ticked header.
        fixture.showSegment(Pictures);
        const TreeNode::Ptr photo = fixture.group("photo.jpg");
        // Both photo copies are ticked, the second after an OK, so every shown group is fully
        // ticked and the header shows sel.
        fixture.clickBox(photo->childAtIndex(0).get());
        fixture.clickBox(photo->childAtIndex(1).get());
        answerSheet(fixture.screen, QMessageBox::Ok);
        QCOMPARE(fixture.model().headerImage(), QStringLiteral("sel"));
    }

    // The first half of the title counts the copies in the shown segment; the second half counts
    // the ticks in every segment.
    void titleCountsShownCopiesAndAllTicks() {
        Screen fixture;
        fixture.search();
        fixture.showSegment(Documents);
        // The chosen segment is remembered under this name, as the Segment value.
        QCOMPARE(fixture.logic().remberWitchSelect(), int(Documents));
        fixture.clickBox(fixture.group("notes.txt").get());
        QCOMPARE(fixture.title(), QStringLiteral("5 files in Documents, selected 2 files in All."));
        fixture.showSegment(Videos);
        // Videos holds no groups, so the outline gives way to the empty view while the two ticks
        // are still counted.
        QCOMPARE(fixture.title(), QStringLiteral("0 files in Videos, selected 2 files in All."));
        QVERIFY(!fixture.outline().isVisible());
        QVERIFY(fixture.results().emptyView()->isVisible());
    }

    void sortingByColumns() {
        Screen fixture;
        fixture.search();
        auto sizes = [&] {
            std::vector<std::uint64_t> result;
            for (const auto& group : fixture.logic().treeData()->children()) {
                result.push_back(data(*group).fileSize);
            }
            return result;
        };
        // The first click on Size sorts the groups ascending and the second descending. front >
        // back makes sure the sizes differ, so the check is not satisfied by equal values.
        fixture.clickHeader(DuplicateOutlineModel::FileSize);
        const auto ascending = sizes();
        QVERIFY(std::is_sorted(ascending.begin(), ascending.end()));
        fixture.clickHeader(DuplicateOutlineModel::FileSize);
        auto descending = sizes();
        QVERIFY(std::is_sorted(descending.rbegin(), descending.rend()));
        QVERIFY(descending.front() > descending.back());
        QCOMPARE(fixture.model().indicatorImage(DuplicateOutlineModel::FileSize), QString());

        // The first click on Name puts data.tar.gz first and shows ic_deascend; the second puts
        // report.PDF first and shows ic_ascend.
        fixture.clickHeader(DuplicateOutlineModel::NameColumn);
        QCOMPARE(fixture.model().indicatorImage(DuplicateOutlineModel::NameColumn),
                 QStringLiteral("ic_deascend"));
        QCOMPARE(data(*fixture.logic().treeData()->childAtIndex(0)).name,
                 std::string("data.tar.gz"));
        fixture.clickHeader(DuplicateOutlineModel::NameColumn);
        QCOMPARE(fixture.model().indicatorImage(DuplicateOutlineModel::NameColumn),
                 QStringLiteral("ic_ascend"));
        QCOMPARE(data(*fixture.logic().treeData()->childAtIndex(0)).name,
                 std::string("report.PDF"));

        // Another column clears the last one's indicator; a size sort sets none.
        fixture.clickHeader(DuplicateOutlineModel::FileSize);
        QCOMPARE(fixture.model().indicatorImage(DuplicateOutlineModel::NameColumn), QString());
        QCOMPARE(fixture.model().indicatorImage(DuplicateOutlineModel::FileSize), QString());
    }

    // Both copies of the pair are ticked, the second after an OK, so no copy of report.PDF would
    // remain.
    void removingBothCopiesOfAPairDropsTheGroupEverywhere() {
        Screen fixture;
        fixture.search();
        const TreeNode::Ptr report = fixture.group("report.PDF");
        const std::string first = data(*report->childAtIndex(0)).name;
        const std::string second = data(*report->childAtIndex(1)).name;
        fixture.clickBox(report->childAtIndex(0).get());
        fixture.clickBox(report->childAtIndex(1).get());
        answerSheet(fixture.screen, QMessageBox::Ok);

        RemovalQuestionDialog* confirm = fixture.confirmation();
        QVERIFY(confirm);
        QVERIFY(confirm->warningLabel()->isVisible());
        // The confirmation counts the groups a removal would empty.
        QCOMPARE(confirm->warningLabel()->text(), QStringLiteral("1 group will lose every copy."));
        // The question names what goes: the count and size, then the paths.
        QCOMPARE(confirm->namesList()->names(),
                 (QStringList{QStringLiteral("2 files (44 bytes):"), UiText::fromStd(first),
                              UiText::fromStd(second)}));
        QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
        fixture.waitForRemoval("report.PDF");
        QVERIFY(!fs::exists(first));
        QVERIFY(!fs::exists(second));
        // 44 = 2 × 22 bytes, and 7 = 9 copies − 2.
        QCOMPARE(fixture.logic().freedBytes(), std::uint64_t{44});
        const DuplicateTrees& trees = fixture.logic().trees();
        QVERIFY(!groupNamed(trees.root(All), "report.PDF"));
        QVERIFY(!groupNamed(trees.root(Documents), "report.PDF"));
        QVERIFY(!openSheet(fixture.screen));
        QCOMPARE(fixture.screen.indexPage(), 2);
        QCOMPARE(fixture.title(), QStringLiteral("7 files in search, selected 0 files in All."));
        QVERIFY(!fixture.screen.mainButton()->isEnabled());
        QVERIFY(fixture.results().summaryView()->isVisible());
        QCOMPARE(fixture.summaryHeading(), QStringLiteral("Removal completed: 44 bytes freed."));
        // Nothing stayed, so the stayed line is empty.
        QCOMPARE(fixture.results().summaryStayedLabel()->text(), QString());
    }

    void removingOneCopyOfAHalfTickedPairDropsTheGroup() {
        Screen fixture;
        fixture.search();
        // A group click on the archive pair ticks copy 0 and keeps copy 1.
        fixture.showSegment(Others);
        const TreeNode::Ptr archive = fixture.group("data.tar.gz");
        const std::string kept = data(*archive->childAtIndex(1)).name;
        fixture.clickBox(archive.get());
        QCOMPARE(data(*archive).selectNum, 2);

        RemovalQuestionDialog* confirm = fixture.confirmation();
        QVERIFY(confirm);
        QVERIFY(!confirm->warningLabel()->isVisible());
        // Nothing would lose every copy, so the warning stays hidden.
        QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
        fixture.waitForRemoval("data.tar.gz");
        // A group left with one copy is no longer a duplicate and leaves both Others and All.
        QVERIFY(fs::exists(kept));
        QVERIFY(!groupNamed(fixture.logic().trees().root(Others), "data.tar.gz"));
        QVERIFY(!groupNamed(fixture.logic().trees().root(All), "data.tar.gz"));
        // An emptied kind still says what the removal freed, under its empty drawing.
        QVERIFY(fixture.results().emptyView()->isVisible());
        QVERIFY(fixture.results().summaryView()->isVisible());
        // One archive copy is 24 bytes. The summary sits below the empty view, not on top of it.
        QCOMPARE(fixture.summaryHeading(), QStringLiteral("Removal completed: 24 bytes freed."));
        QVERIFY(fixture.results().summaryView()->geometry().top() >=
                fixture.results().emptyView()->geometry().bottom());
    }

    void aCopyThatResistsStaysAndIsReported() {
        Screen fixture;
        fixture.search();
        const TreeNode::Ptr notes = fixture.group("notes.txt");
        const std::string refused = data(*notes->childAtIndex(0)).name;
        // Only the first notes copy fails, with EBUSY; the second is removed and the third was
        // never ticked.
        fixture.remover.beforeRemoval = [refused](const fs::path& path) {
            return path == refused ? EBUSY : 0;
        };
        const std::string removed = data(*notes->childAtIndex(1)).name;
        fixture.clickBox(notes.get());

        fixture.remove();
        QTRY_VERIFY(openSheet(fixture.screen));
        QCOMPARE(openSheet(fixture.screen)->text(),
                 QStringLiteral("Some files that require admin access can't be removed!"));
        const QString why = QString::fromStdString(refused + ": " + std::strerror(EBUSY));
        // The sheet's detail line counts the copy and its 22 bytes, then gives the reason line
        // from TestRemover.
        QCOMPARE(openSheet(fixture.screen)->informativeText(),
                 QStringLiteral("1 copy (22 bytes) could not be removed.\n") + why);
        answerSheet(fixture.screen, QMessageBox::Ok);
        QTRY_VERIFY(!fixture.logic().isRemoving());
        QVERIFY(!fixture.screen.mainButton()->isEnabled());
        // The page keeps saying what was freed and what stayed, and why.
        QCOMPARE(fixture.summaryHeading(), QStringLiteral("Removal incomplete: 22 bytes freed."));
        QCOMPARE(fixture.results().summaryStayedLabel()->text(),
                 QStringLiteral("1 copy (22 bytes) could not be removed."));
        QCOMPARE(fixture.results().summaryReasonsLabel()->text(), why);

        QVERIFY(fs::exists(refused));
        QVERIFY(!fs::exists(removed));
        // The same group node stays, now with two copies: the refused one first, then the one
        // kept.
        QCOMPARE(fixture.group("notes.txt"), notes);
        QCOMPARE(notes->numberOfChildren(), std::size_t{2});
        QCOMPARE(data(*notes->childAtIndex(0)).name, refused);
        // Every tick of the shown tree is cleared afterwards.
        QCOMPARE(leafTicks(*notes), (std::vector<int>{0, 0}));
        QVERIFY(fixture.logic().ticks().allSelectNumArr().empty());
        QCOMPARE(fixture.model()
                     .indexOf(notes.get(), DuplicateOutlineModel::AllSelectNum)
                     .data()
                     .toString(),
                 QStringLiteral("0/2"));
    }

    // A ticked copy edited after the search stays, and so does the one other copy it would
    // have left; the removal says why.
    void copiesChangedSinceTheSearchStay() {
        Screen fixture;
        fixture.search();
        const TreeNode::Ptr notes = fixture.group("notes.txt");
        const std::string edited = data(*notes->childAtIndex(0)).name;
        const std::string removed = data(*notes->childAtIndex(1)).name;
        const std::string kept = data(*notes->childAtIndex(2)).name;
        // copy 0 and copy 1 of notes.txt are ticked and copy 2 is kept. A group click on
        // report.PDF ticks copy 0 and keeps copy 1.
        fixture.clickBox(notes.get());
        const TreeNode::Ptr report = fixture.group("report.PDF");
        const std::string lastOfItsKind = data(*report->childAtIndex(0)).name;
        fixture.clickBox(report.get());
        // Appending to copy 0 changes it on disk after the search.
        std::ofstream(edited, std::ios::app) << " and more";
        // Deleting report's kept copy from disk makes copy 0 the last one left; the removal keeps
        // it and reports it as changed since the search.
        fs::remove(data(*report->childAtIndex(1)).name);

        fixture.remove();
        QTRY_VERIFY(openSheet(fixture.screen));
        // 2 copies at 22 bytes each make 44 bytes that stay; only notes copy 1 goes, freeing 22.
        QCOMPARE(openSheet(fixture.screen)->informativeText(),
                 QString::fromStdString("2 copies (44 bytes) could not be removed.\n" + edited +
                                        ": changed since the search\n" + lastOfItsKind +
                                        ": changed since the search"));
        answerSheet(fixture.screen, QMessageBox::Ok);
        QTRY_VERIFY(!fixture.logic().isRemoving());
        QVERIFY(fs::exists(edited));
        QVERIFY(!fs::exists(removed));
        QVERIFY(fs::exists(kept));
        QVERIFY(fs::exists(lastOfItsKind));
        QCOMPARE(fixture.logic().freedBytes(), std::uint64_t{22});
    }

    void screenSwitchingIsRefusedExactlyWhileRemoving() {
        // Blocks each removal on the worker until the test sets the flag.
        std::atomic<bool> release{false};
        Screen fixture;
        fixture.remover.beforeRemoval = [&release](const fs::path&) {
            // atomic::wait returns only once the value is no longer false, so the first removal
            // holds until the release below.
            release.wait(false);
            return 0;
        };
        fixture.search();
        fixture.clickBox(fixture.group("photo.jpg").get());
        // Ticks alone do not lock the screen.
        QVERIFY(fixture.screen.isCanClick());
        QTest::mouseClick(fixture.screen.mainButton(), Qt::LeftButton, {}, QPoint(40, 40));
        RemovalQuestionDialog* confirm = fixture.screen.findChild<RemovalQuestionDialog*>();
        QVERIFY(confirm);
        // Cancelling the confirmation must leave the screen switchable.
        QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!fixture.screen.findChild<RemovalQuestionDialog*>());
        // A confirmation would start the removal from the next turn of the event loop.
        QCoreApplication::processEvents();
        QVERIFY(fixture.screen.isCanClick());

        fixture.remove();
        // Once the removal runs, switching is refused, Remove is disabled and the removal view is
        // shown.
        QTRY_VERIFY(!fixture.screen.isCanClick());
        QVERIFY(!fixture.screen.mainButton()->isEnabled());
        QVERIFY(fixture.results().removalView()->isVisible());
        // Ticks cannot change under a running removal.
        fixture.clickBox(fixture.group("notes.txt").get());
        QCOMPARE(leafTicks(*fixture.group("notes.txt")), (std::vector<int>{0, 0, 0}));
        // Setting the flag and waking the waiters lets the held removal finish; the screen is
        // switchable again and the photo pair is gone.
        release = true;
        release.notify_all();
        QTRY_VERIFY(fixture.screen.isCanClick());
        QVERIFY(!fixture.results().removalView()->isVisible());
        QVERIFY(!fixture.group("photo.jpg"));
    }

    void stoppingTheRemovalKeepsTheRest() {
        // Counts how many files reached the remover.
        std::atomic<int> calls{0};
        std::atomic<bool> release{false};
        Screen fixture;
        fixture.remover.beforeRemoval = [&](const fs::path&) {
            ++calls;
            release.wait(false);
            return 0;
        };
        fixture.search();
        const TreeNode::Ptr notes = fixture.group("notes.txt");
        const std::string second = data(*notes->childAtIndex(1)).name;
        fixture.clickBox(notes.get());
        fixture.remove();
        // The stop is pressed while the first of two removals is held.
        QTRY_COMPARE(calls.load(), 1);
        QTest::mouseClick(fixture.results().stopRemoveButton(), Qt::LeftButton);
        release = true;
        release.notify_all();
        QTRY_VERIFY(fixture.screen.isCanClick());
        // After the stop no second file reached the remover, so the second ticked copy is still on
        // disk and every tick is cleared.
        QCOMPARE(calls.load(), 1);
        QVERIFY(fs::exists(second));
        QVERIFY(fixture.logic().ticks().allSelectNumArr().empty());
        QCOMPARE(leafTicks(*notes), (std::vector<int>{0, 0}));
    }

    // Closing the screen while its removal waits (as on a password prompt) returns at once;
    // the removal ends after the copy under way and reports to nobody.
    void closingDuringARemovalNeverWaits() {
        std::atomic<int> removals{0};
        // A shared_future is copyable, as the std::function holding the lambda needs, and a plain
        // future is not.
        std::promise<void> release;
        LogicAlone fixture;
        // Held for long enough that a closing which waited for it could not pass for quick.
        fixture.remover.beforeRemoval = [&removals,
                                         released = release.get_future().share()](const fs::path&) {
            ++removals;
            // The 5 s bound lets the worker go on even if the release never comes.
            released.wait_for(std::chrono::seconds(5));
            return 0;
        };
        DuplicateCleanerView& logic = *fixture.logic;
        logic.viewDragAction(fixture.folder.path());
        QTRY_VERIFY(fixture.delegate.detailShown);
        const TreeNode::Ptr notes = groupNamed(logic.treeData(), "notes.txt");
        // setObjectValue on the group's Checkbox cell acts as a click on the group's box, with no
        // window shown.
        logic.setObjectValue(
            logic.resultView()->model()->indexOf(notes.get(), DuplicateOutlineModel::Checkbox));
        // The list holds the two ticked copies in this order.
        const std::string first = data(*logic.ticks().allSelectNumArr().at(0)).name;
        const std::string second = data(*logic.ticks().allSelectNumArr().at(1)).name;
        logic.deleteFileButtonAction();
        QTRY_COMPARE(removals.load(), 1);

        // Closing must return in under 1 s while the first removal is held for up to 5 s.
        QVERIFY(fixture.close() < 1000);
        release.set_value();
        LogicAlone::settle();
        QCOMPARE(fixture.delegate.calls, 0);
        // Only the copy under way at the close is removed: the first is gone, the second stays,
        // and the delegate hears nothing.
        QCOMPARE(removals.load(), 1);
        QVERIFY(!fs::exists(first));
        QVERIFY(fs::exists(second));
    }

    // Closing the screen while its search runs returns at once and stops the search.
    void closingDuringASearchStopsIt() {
        LogicAlone fixture;
        // Holds the search thread when it writes a log line with this text.
        LogLineHold held(" -INFO:search Path:");
        fixture.logic->viewDragAction(fixture.folder.path());
        held.waitUntilReached();
        QVERIFY(fixture.close() < 1000);
        held.release();
        LogicAlone::settle();
        // The search still runs to its end and logs that line after the close, yet the delegate is
        // not called.
        QVERIFY(held.saw("findDuplicate result:0"));
        QCOMPARE(fixture.delegate.calls, 0);
    }

    void searchAgainRunsANewSearchFromTheResults() {
        Screen fixture;
        fixture.search();
        QPushButton* again = fixture.logic().searchButton();
        QVERIFY(again->isVisible());
        QCOMPARE(again->text(), QStringLiteral("Search Again"));
        // A new pair written after the first search must appear in the next one: 9 + 2 = 11
        // copies.
        fixture.folder.tree.write("search/d/late.txt", "written after the first search");
        fixture.folder.tree.write("search/e/late.txt", "written after the first search");
        QTest::mouseClick(again, Qt::LeftButton);
        // The button hides while the new search runs and comes back on the results page.
        QCOMPARE(fixture.screen.indexPage(), 1);
        QVERIFY(!again->isVisible());
        QTRY_COMPARE(fixture.screen.indexPage(), 2);
        QTRY_VERIFY(again->isVisible());
        QVERIFY(fixture.group("late.txt"));
        QCOMPARE(fixture.title(), QStringLiteral("11 files in search, selected 0 files in All."));
    }

    void aFolderNameWithACommaStaysWholeInTheTitle() {
        // The folder's name contains a comma, which must stay part of the name in the title.
        Screen fixture("photos, 2023");
        fixture.search();
        QCOMPARE(fixture.title(),
                 QStringLiteral("9 files in photos, 2023, selected 0 files in All."));
        fixture.clickBox(fixture.group("notes.txt").get());
        QCOMPARE(fixture.title(),
                 QStringLiteral("9 files in photos, 2023, selected 2 files in All."));
        // notes.txt is partly ticked, so the header click clears every tick.
        fixture.clickHeader(DuplicateOutlineModel::Checkbox);
        QCOMPARE(fixture.title(),
                 QStringLiteral("9 files in photos, 2023, selected 0 files in All."));
    }

    // The title names the searched folder by its last component; "/" has none.
    void theRootFolderReadsAsSlash() {
        Screen fixture;
        // No search is run; the title is built straight from the path and the All segment.
        fixture.logic().updatePathString(QStringLiteral("/"));
        fixture.logic().loadValueForSegment(All);
        QCOMPARE(fixture.title(), QStringLiteral("0 files in /, selected 0 files in All."));
    }

    // A path of up to 25 characters is shown whole. At 26 the label shows the first 25 and an
    // ellipsis, while the tooltip and the path to search keep the full text.
    void longPathsAreCutInTheTitle_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << QStringLiteral("/srv/data") << QStringLiteral("/srv/data");
        QTest::newRow("25 characters") << QStringLiteral("/home/someone/Documents/x")
                                       << QStringLiteral("/home/someone/Documents/x");
        QTest::newRow("26 characters") << QStringLiteral("/home/someone/Documents/xy")
                                       << QStringLiteral("/home/someone/Documents/x…");
    }
    void longPathsAreCutInTheTitle() {
        QFETCH(QString, path);
        Screen fixture;
        fixture.logic().updatePathString(path);
        QTEST(fixture.logic().pathLabel()->text(), "shown");
        QCOMPARE(fixture.logic().pathLabel()->toolTip(), path);
        QCOMPARE(fixture.logic().searchPath(), path);
    }

    void aStoppedSearchReturnsToTheStartPage() {
        Screen fixture;
        QList<int> pages;
        fixture.logic().viewDragAction(fixture.folder.path());
        // The stop does not switch pages at once; page 1 stays until the return.
        QTest::mouseClick(fixture.logic().progressView()->stopButton(), Qt::LeftButton);
        QCOMPARE(fixture.screen.indexPage(), 1);
        QTRY_COMPARE(fixture.screen.indexPage(), 0);
        // The search's end is marked where it would have shown the results.
        QTRY_VERIFY(fixture.logic().bSearchFinished());
        // Marking the search as finished does not bring up the results page after a stop.
        QCOMPARE(fixture.screen.indexPage(), 0);
        QVERIFY(fixture.logic().startView()->isVisible());
        QCOMPARE(fixture.screen.mainButton()->textStr(), QStringLiteral("Add"));
        QVERIFY(fixture.screen.mainButton()->isEnabled());
    }

    void stopReturnWaitsItsDelay() {
        DuplicateFolder folder;
        PrivilegedRemoval authorization(LinuxFileRemover::shared());
        DuplicateCleanerView::Options options = quick(authorization);
        // The return to the start page must wait at least 400 ms after the stop.
        options.stopReturnTime = 400;
        DuplicateViewController screen(options);
        screen.show();
        screen.logic()->viewDragAction(folder.path());
        QElapsedTimer sinceStop;
        sinceStop.start();
        screen.logic()->stopScanBtnClicked();
        QTRY_COMPARE(screen.indexPage(), 0);
        QVERIFY2(sinceStop.elapsed() >= 400, qPrintable(QString::number(sinceStop.elapsed())));
    }

    void aFolderWithoutDuplicatesShowsTheEmptyResult() {
        TempTree tree;
        tree.write("plain/one.txt", "one");
        tree.write("plain/two.txt", "two");
        PrivilegedRemoval authorization(LinuxFileRemover::shared());
        DuplicateViewController screen(quick(authorization));
        screen.show();
        screen.logic()->viewDragAction(QString::fromStdString((tree.root() / "plain").string()));
        QTRY_COMPARE(screen.indexPage(), 2);
        // With no duplicates there is no result tree; the empty view replaces the title and the
        // outline.
        QVERIFY(!screen.logic()->treeData());
        QVERIFY(screen.logic()->resultView()->emptyView()->isVisible());
        QVERIFY(!screen.logic()->resultView()->titleLabel()->isVisible());
        QVERIFY(!screen.logic()->resultView()->outlineView()->isVisible());
        // The header box does nothing on an empty tree.
        screen.logic()->setAllSelectOrNoSelect();
        QCOMPARE(screen.logic()->resultView()->model()->headerImage(), QStringLiteral("unsel"));
    }

    void onlyAFolderCanBeDropped() {
        DuplicateFolder folder;
        QMimeData dropped;
        // With a folder and a file dropped together, the folder is returned; a file alone gives an
        // empty string.
        dropped.setUrls(
            {QUrl::fromLocalFile(folder.path()),
             QUrl::fromLocalFile(QString::fromStdString((folder.root / "a/notes.txt").string()))});
        QCOMPARE(DuplicateStartView::droppedFolder(dropped), folder.path());
        dropped.setUrls(
            {QUrl::fromLocalFile(QString::fromStdString((folder.root / "a/notes.txt").string()))});
        QCOMPARE(DuplicateStartView::droppedFolder(dropped), QString());
    }

    void folderChooserAsksForAFolder() {
        Screen fixture;
        // On the start page the main button reads Add and opens a folder chooser.
        QTest::mouseClick(fixture.screen.mainButton(), Qt::LeftButton, {}, QPoint(40, 40));
        QFileDialog* chooser = fixture.screen.findChild<QFileDialog*>();
        QVERIFY(chooser);
        QCOMPARE(chooser->windowTitle(), QStringLiteral("Choose a path to search"));
        QCOMPARE(chooser->labelText(QFileDialog::Accept), QStringLiteral("Choose"));
        QCOMPARE(chooser->fileMode(), QFileDialog::Directory);
        // Rejecting the chooser leaves the screen on the start page.
        chooser->reject();
        QCOMPARE(fixture.screen.indexPage(), 0);
    }

    void contextMenuOnlyOnCopies() {
        Screen fixture;
        fixture.search();
        const TreeNode::Ptr photo = fixture.group("photo.jpg");
        // A group row and an invalid index give no menu; only a copy's row gets one.
        QVERIFY(!fixture.logic().menuForRow(fixture.model().indexOf(photo.get())));
        QVERIFY(!fixture.logic().menuForRow({}));
        QMenu* menu =
            fixture.logic().menuForRow(fixture.model().indexOf(photo->childAtIndex(0).get()));
        QVERIFY(menu);
        QStringList texts;
        for (QAction* action : menu->actions()) {
            texts << action->text();
        }
        QCOMPARE(texts, (QStringList{QStringLiteral("Open"), QStringLiteral("Reveal in Folder")}));
        // The menu belongs to the caller, which deletes it.
        delete menu;
    }

    void pageShots() {
        // Runs only when the environment variable names a folder; each page is saved there as a
        // PNG grab.
        const QString dir = qEnvironmentVariable("TIDEWELL_PAGE_SHOTS");
        if (dir.isEmpty()) {
            QSKIP("TIDEWELL_PAGE_SHOTS names no folder");
        }
        QDir().mkpath(dir);
        Screen fixture;
        auto shot = [&](QWidget& widget, const char* name) {
            QVERIFY(widget.grab().save(dir + QLatin1Char('/') + QLatin1String(name)));
        };
        shot(fixture.screen, "duplicates-0-start.png");
        fixture.search();
        fixture.clickBox(fixture.group("notes.txt").get());
        fixture.outline().expandAll();
        shot(fixture.screen, "duplicates-2-results.png");
        fixture.showSegment(Videos);
        shot(fixture.screen, "duplicates-2-empty.png");
        fixture.showSegment(All);
        // The progress page is set up by hand, with a fixed value of 42 and a current path, so the
        // picture does not depend on a search's timing.
        fixture.screen.changeToProgressView();
        fixture.screen.toProWithValue(0.42);
        // As while a search runs.
        fixture.logic().searchButton()->hide();
        fixture.logic().progressView()->progressAnimation()->show();
        fixture.logic().progressView()->progressAnimation()->setValue(42);
        const QString current =
            QString::fromStdString((fixture.folder.root / "a/notes.txt").string());
        fixture.logic().progressView()->showCurrentPath(
            current, QFileIconProvider().icon(QFileInfo(current)));
        shot(fixture.screen, "duplicates-1-progress.png");
        fixture.screen.changeToDetailView();
        QTest::mouseClick(fixture.screen.mainButton(), Qt::LeftButton, {}, QPoint(40, 40));
        RemovalQuestionDialog* confirm = fixture.screen.findChild<RemovalQuestionDialog*>();
        QVERIFY(confirm);
        shot(*confirm, "duplicates-dialog.png");
        // The dialog is closed without answering, so nothing is removed.
        confirm->cancelButtonAction();
    }
};

// The .moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(DuplicateViewControllerTest)
#include "DuplicateViewControllerTest.moc"
