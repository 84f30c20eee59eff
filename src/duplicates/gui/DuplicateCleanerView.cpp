/*
 * Drives the duplicate-file screen: a stacked widget with start, progress and result pages, under
 * a top bar holding the path label and two buttons. A search runs as a job on a fresh
 * DuplicateSearch, and a 100 ms timer polls its percent and current file. The job posts
 * searchFinished back, which builds the per-category trees and, after a set delay, gives the
 * buttons back. Ticks go through DuplicateTicks, and each change refreshes the remove button, the
 * header image, the title and the outline, keeping open groups open. Removal runs as a second job
 * over its own copy of the ticked list, posting each outcome and then a summary; m_bSearchFinished
 * gates new searches and drops, and m_removing blocks tick changes meanwhile.
 */
#include "duplicates/gui/DuplicateCleanerView.h"

#include "common/CommUti.h"
#include "common/Log.h"
#include "common/PrivilegedRemoval.h"
#include "common/RemovalSummary.h"
#include "duplicates/DuplicateNodeData.h"
#include "duplicates/DuplicateSearch.h"
#include "duplicates/gui/DuplicateCleanerViewDelegate.h"
#include "duplicates/gui/DuplicateOutlineModel.h"
#include "duplicates/gui/DuplicateProgressView.h"
#include "duplicates/gui/DuplicateResultView.h"
#include "duplicates/gui/DuplicateStartView.h"
#include "platform/desktop/gui/FileManagerReveal.h"
#include "ui/FolderChooser.h"
#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"
#include "ui/RemovalQuestionDialog.h"
#include "ui/UiText.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <functional>

namespace {

// Interval of the poll timer: ten reads a second of the search's progress and the file it is on.
constexpr int kPollMs = 100;
// m_progressNum cycles 1 to 12 through this, naming the images loading_1.png to loading_12.png.
constexpr int kSpinnerFrames = 12;
// The ring gains one percent per removal report and stops here: 3 reports give 0.03, 200 reports
// stay at 0.95.
constexpr int kStepCap = 95;

// A question or notice on the main window, gone once answered.
QMessageBox* sheet(QMessageBox* box) {
    // Window-modal blocks input only to the window the box belongs to, not the whole application.
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

// "1 file", "0 files", "2 files".
QString filesText(std::size_t count) {
    return UiText::fromStd(RemovalSummary::counted(count, "file", "files"));
}

// The box has an empty title and is parented to parent; callers add informative text, then pass it
// through sheet().
QMessageBox* warning(const QString& text, QMessageBox::StandardButtons buttons, QWidget* parent) {
    return new QMessageBox(QMessageBox::Warning, QString(), text, buttons, parent);
}

} // namespace

// The search starts at the home folder, and the poll timer is made but not started until a search
// begins.
DuplicateCleanerView::DuplicateCleanerView(DuplicateCleanerViewDelegate* delegate, Options options,
                                           QWidget* parent)
    : QWidget(parent), m_delegate(delegate), m_options(options), m_searchPath(QDir::homePath()) {
    resize(ModuleStyle::kModuleAreaWidth, ModuleStyle::kModuleAreaHeight);
    ModuleStyle::usePageColours(*this);
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(kPollMs);
    connect(m_pollTimer, &QTimer::timeout, this, &DuplicateCleanerView::getPathForSreachDuplicate);
    // Pages come before the top bar, because setupTopBar puts the progress page's stop button into
    // the Tab order.
    setupPages();
    setupTopBar();
    connectResultView();
    // The start page hides the top bar.
    showPage(StartPage);
}

// The job runner asks a running search or removal to stop and never waits for it.
DuplicateCleanerView::~DuplicateCleanerView() = default;

void DuplicateCleanerView::setupTopBar() {
    // The top bar is created after the stacked widget, so as a later sibling it is drawn above the
    // pages.
    m_pathLabel = new QLabel(this);
    m_pathLabel->setGeometry(30, 18, 560, 26);
    m_pathLabel->setFont(ModuleStyle::font(15, QFont::DemiBold));
    ModuleStyle::setTextColor(*m_pathLabel, ModuleStyle::text());

    m_folderButton = new QPushButton(QStringLiteral("Choose Folder"), this);
    m_folderButton->setGeometry(610, 18, 110, 26);
    m_searchButton = new QPushButton(QStringLiteral("Search Again"), this);
    m_searchButton->setGeometry(730, 18, 100, 26);
    for (QPushButton* button : {m_folderButton, m_searchButton}) {
        button->setFont(ModuleStyle::font(13));
        // The shared flat-button sheet is extended only to align the text to the right.
        button->setStyleSheet(ModuleStyle::flatButtonSheet() +
                              QStringLiteral("QPushButton { text-align: right; }"));
        button->setCursor(Qt::PointingHandCursor);
        // TabFocus: the buttons take focus from Tab but not from a mouse click.
        button->setFocusPolicy(Qt::TabFocus);
    }
    // The top bar comes first in the Tab order, before the page under it.
    setTabOrder(m_progressView->stopButton(), m_folderButton);
    setTabOrder(m_folderButton, m_searchButton);
    // A chosen folder goes through viewDragAction like a dropped one, so it is ignored while a
    // search or removal runs.
    connect(m_folderButton, &QPushButton::clicked, this, &DuplicateCleanerView::clickScanBtn);
    connect(m_searchButton, &QPushButton::clicked, this, &DuplicateCleanerView::searchBtnClicked);
}

// The order of addWidget gives indexes 0, 1 and 2, which match the Page values that showPage uses
// as stack indexes.
void DuplicateCleanerView::setupPages() {
    m_pages = new QStackedWidget(this);
    m_pages->setGeometry(0, 0, ModuleStyle::kModuleAreaWidth, ModuleStyle::kModuleAreaHeight);
    m_startView = new DuplicateStartView(m_pages);
    m_progressView = new DuplicateProgressView(m_pages);
    m_resultView = new DuplicateResultView(m_pages);
    m_pages->addWidget(m_startView);
    m_pages->addWidget(m_progressView);
    m_pages->addWidget(m_resultView);
    connect(m_startView, &DuplicateStartView::folderDropped, this,
            &DuplicateCleanerView::viewDragAction);
    connect(m_progressView->stopButton(), &QPushButton::clicked, this,
            &DuplicateCleanerView::stopScanBtnClicked);
}

void DuplicateCleanerView::connectResultView() {
    QTreeView* outline = m_resultView->outlineView();
    // Each segment button's id names a category tree, from 0 to DuplicateTrees::kCount - 1.
    connect(m_resultView->segment(), &QButtonGroup::idClicked, this,
            &DuplicateCleanerView::loadValueForSegment);
    // Clicks outside the checkbox column are ignored by setObjectValue.
    connect(outline, &QTreeView::clicked, this, &DuplicateCleanerView::setObjectValue);
    connect(outline->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == DuplicateOutlineModel::Checkbox) {
            setAllSelectOrNoSelect();
        } else {
            didClickTableColumn(column);
        }
    });
    // menuForRow returns null for group rows and empty space, so no menu pops up there.
    connect(outline, &QTreeView::customContextMenuRequested, this, [this, outline](QPoint pos) {
        if (QMenu* menu = menuForRow(outline->indexAt(pos))) {
            menu->popup(outline->viewport()->mapToGlobal(pos));
        }
    });
    connect(m_resultView->stopRemoveButton(), &QPushButton::clicked, this,
            &DuplicateCleanerView::stopRemoveBtnClicked);
    // Ticks the result view asks for take the same path as clicks, with the same guards.
    connect(m_resultView, &DuplicateResultView::tickRequested, this,
            &DuplicateCleanerView::setObjectValue);
    connect(m_resultView, &DuplicateResultView::tickAllRequested, this,
            &DuplicateCleanerView::setAllSelectOrNoSelect);
}

void DuplicateCleanerView::showPage(Page page) {
    m_pages->setCurrentIndex(page);
    const bool topBar = page != StartPage;
    m_pathLabel->setVisible(topBar);
    m_folderButton->setVisible(topBar);
    // Search Again shows only when no search or removal is running: hidden on the progress page
    // while a search runs.
    m_searchButton->setVisible(topBar && m_bSearchFinished);
}

// ---- Starting and following a search

void DuplicateCleanerView::clickScanBtn() {
    // The chooser opens at the folder last searched.
    FolderChooser::open(this, m_searchPath,
                        [this](const QString& folder) { viewDragAction(folder); });
}

void DuplicateCleanerView::viewDragAction(const QString& path) {
    // m_bSearchFinished is false during a search and during a removal, so a drop then does
    // nothing; so does a dropped file.
    if (!m_bSearchFinished || !QFileInfo(path).isDir()) {
        return;
    }
    updatePathString(path);
    searchBtnClicked();
}

void DuplicateCleanerView::updatePathString(const QString& path) {
    // A new folder clears the stop flag, the progress state and the ring before its search.
    m_isStopScan = false;
    m_searchProgress = {};
    m_delegate->toProWithValue(0.0);
    m_pathLabel->setText(
        path.size() > kTitlePathLength ? path.left(kTitlePathLength) + QStringLiteral("…") : path);
    m_pathLabel->setToolTip(path);
    m_searchPath = path;
}

void DuplicateCleanerView::searchBtnClicked() {
    if (!m_bSearchFinished) {
        return;
    }
    // From here until finishSearchLater's delayed step, further clicks and drops are ignored.
    m_bSearchFinished = false;
    m_isStopScan = false;
    m_progressView->showCurrentPath(QString(), QIcon());
    m_progressView->stopButton()->setEnabled(true);
    m_folderButton->setEnabled(false);
    m_searchButton->hide();
    m_progressView->progressAnimation()->show();
    m_progressView->progressAnimation()->setValue(0);
    m_delegate->changeMainButtonStart(false);
    // The header box goes back to unticked, matching the ticks cleared below.
    m_headerState = 0;
    m_resultView->model()->setHeaderImage(QStringLiteral("unsel"));
    // Old trees and results go before the new search, so no stale rows show while it runs.
    resetOulineView();
    m_ticks.clear();
    m_searchProgress = {};
    m_delegate->toProWithValue(0.0);
    startSearch();
    m_pollTimer->start();
    m_delegate->changeToProgressView();
}

void DuplicateCleanerView::startSearch() {
    // A fresh search each time; the job's lambda holds its own shared pointer, so replacing
    // m_duplicateOpt later does not free the search under a running job.
    m_duplicateOpt = std::make_shared<DuplicateSearch>();
    // Programs' own files (browser profiles, caches) are not the user's to tidy unless asked.
    const unsigned char appData = m_startView->includeAppDataBox()->isChecked() ? 1 : 0;
    // The first and third option fields follow the app-data box; the second is always 1.
    m_duplicateOpt->setSearchOption(_SEARCH_OPTION{appData, 1, appData});
    // The job holds its own search and path, and reaches this screen only by posting.
    const auto finished = std::bind_front(&DuplicateCleanerView::searchFinished, this);
    m_job.start([opt = m_duplicateOpt, path = UiText::toStd(m_searchPath),
                 finished](const std::stop_token& stop, const JobRunner::Post& post) {
        opt->beginSearchAtPath(path, 0, stop);
        // beginSearchAtPath returns either when done or when the stop token fires, and the finish
        // is posted in both cases.
        post(finished);
    });
}

void DuplicateCleanerView::resetOulineView() {
    m_trees.clear();
    m_resultView->model()->setTree(nullptr);
    m_resultView->showResults(false);
    m_resultView->showSummary(nullptr);
}

void DuplicateCleanerView::getPathForSreachDuplicate() {
    // Nothing has been searched before the first search starts, so there is nothing to poll.
    if (!m_duplicateOpt) {
        return;
    }
    getPrograss();
    const QString path = UiText::fromStd(m_duplicateOpt->getCurrentSearchFile());
    m_progressView->showCurrentPath(
        path, path.isEmpty() ? QIcon() : QFileIconProvider().icon(QFileInfo(path)));
}

void DuplicateCleanerView::getPrograss() {
    const DuplicateSearchProgress::Shown shown =
        m_searchProgress.poll(m_duplicateOpt->getProgress());
    if (shown.fromSearch) {
        m_progressView->progressAnimation()->setValue(static_cast<int>(shown.percent));
        Log::debug("prograssNum--------%f", shown.percent);
    }
    // Percent becomes the ring's fraction: 42.5 gives 0.425, while the bar shows 42.
    m_delegate->toProWithValue(shown.percent / 100.0);
}

void DuplicateCleanerView::searchFinished() {
    TreeNode::Ptr all;
    // A failed getDuplicateFiles passes null, which leaves every category empty; this also runs
    // after a stopped search.
    showSearchResult(m_duplicateOpt && m_duplicateOpt->getDuplicateFiles(all) ? all : nullptr);
    finishSearchLater();
}

void DuplicateCleanerView::showSearchResult(TreeNode::Ptr all) {
    resetOulineView();
    m_ticks.clear();
    if (all) {
        // constructSubtrees splits the one result tree into the category roots that treeData()
        // picks from.
        m_trees.constructSubtrees(std::move(all));
    }
    // Each new result opens on category 0 with its first group expanded.
    m_resultView->segment()->button(0)->setChecked(true);
    loadValueForSegment(0);
    if (m_resultView->model()->rowCount() > 0) {
        m_resultView->outlineView()->expand(m_resultView->model()->index(0, 0));
    }
    m_progressView->progressAnimation()->setValue(100);
}

void DuplicateCleanerView::finishSearchLater() {
    // The delay (1000 ms by default) keeps the full bar in view; m_bSearchFinished stays false and
    // the poll timer runs until it ends.
    QTimer::singleShot(m_options.delayBtnChangeStateTime, this, [this] {
        m_bSearchFinished = true;
        m_progressView->progressAnimation()->hide();
        m_folderButton->setEnabled(true);
        m_searchButton->setEnabled(true);
        m_pollTimer->stop();
        m_progressView->showCurrentPath(QStringLiteral(" "), QIcon());
        // After a stop, the delegate has already been told to go back, so the detail view and
        // Search Again stay away.
        if (!m_isStopScan) {
            m_searchButton->show();
            m_delegate->changeToDetailView();
        }
    });
}

void DuplicateCleanerView::stopScanBtnClicked() {
    // A second click, or one after the search has ended, does nothing.
    if (m_bSearchFinished || m_isStopScan) {
        return;
    }
    m_isStopScan = true;
    m_searchButton->setEnabled(false);
    m_progressView->stopButton()->setEnabled(false);
    m_pollTimer->stop();
    // The stop is only requested; the job still posts searchFinished, which runs
    // finishSearchLater.
    m_job.requestStop();
    // After stopReturnTime (1500 ms by default) the delegate goes back to the start.
    QTimer::singleShot(m_options.stopReturnTime, this, [this] { m_delegate->backButtonAction(); });
}

// ---- Categories, title and ticks

void DuplicateCleanerView::loadValueForSegment(int segment) {
    // Ids outside 0 to kCount - 1 are ignored, so m_remberWitchSelect always indexes a tree.
    if (segment < 0 || segment >= DuplicateTrees::kCount) {
        return;
    }
    Log::write("---------%d", segment);
    m_remberWitchSelect = segment;
    m_resultView->model()->setTree(treeData());
    // The header image is worked out only for a category that has a tree.
    if (treeData()) {
        changeAllSelectCheckBoxState();
    }
    showSelectCountWithFileCount(DuplicateTrees::leafCount(treeData().get()), shownTreeName());
}

QString DuplicateCleanerView::shownTreeName() const {
    if (m_remberWitchSelect == 0) {
        // "/data/photos/" cleans to "/data/photos" and shows as "photos"; category 0 is named
        // after the searched folder.
        const QString folder = QDir::cleanPath(m_searchPath);
        const QString name = QFileInfo(folder).fileName();
        return name.isEmpty() ? folder : name; // "/" has no last component
    }
    return UiText::fromStd(DuplicateTrees::segmentName(m_remberWitchSelect));
}

void DuplicateCleanerView::showSelectCountWithFileCount(int fileCount, const QString& pathName) {
    const QString first =
        QStringLiteral("%1 in %2").arg(filesText(static_cast<std::size_t>(fileCount)), pathName);
    const QString second =
        QStringLiteral("selected %1 in All").arg(filesText(m_ticks.allSelectNumArr().size()));
    QLabel* title = m_resultView->titleLabel();
    title->setText(QStringLiteral("%1, %2.").arg(first, second));
    // The first part is kept in the tool tip for setSelectCount to reuse.
    title->setToolTip(first);
    // The results show only when the current category has at least one group.
    m_resultView->showResults(treeData() && treeData()->numberOfChildren() > 0);
}

void DuplicateCleanerView::setSelectCount() {
    // The first part is kept as it stands; a folder name may hold a comma, so it comes from
    // the tool tip rather than from splitting the text.
    const QString second =
        QStringLiteral("selected %1 in All").arg(filesText(m_ticks.allSelectNumArr().size()));
    QLabel* title = m_resultView->titleLabel();
    title->setText(QStringLiteral("%1, %2.").arg(title->toolTip(), second));
    m_resultView->showResults(treeData() && treeData()->numberOfChildren() > 0);
}

void DuplicateCleanerView::changeAllSelectCheckBoxState() {
    const DuplicateTicks::State state = DuplicateTicks::headerState(treeData().get());
    // Partial and full ticks both become 1; only a tree with no ticks gives 0.
    m_headerState = state == DuplicateTicks::Unsel ? 0 : 1;
    m_resultView->model()->setHeaderImage(QLatin1String(DuplicateTicks::imageName(state)));
    showSelectCountWithFileCount(DuplicateTrees::leafCount(treeData().get()), shownTreeName());
}

void DuplicateCleanerView::setRemoveButtonState() {
    // Removal can start only with at least one tick and no removal running.
    m_delegate->changeMainButtonStart(!m_ticks.allSelectNumArr().empty() && !m_removing);
}

void DuplicateCleanerView::afterTickChange() {
    // The button, header and title are set from the ticks first, then the outline is redrawn from
    // them.
    setRemoveButtonState();
    changeAllSelectCheckBoxState();
    reloadOutline();
}

void DuplicateCleanerView::reloadOutline() {
    // A reset collapses every row; open again the groups that were open.
    QTreeView* outline = m_resultView->outlineView();
    DuplicateOutlineModel* model = m_resultView->model();
    // Open groups are remembered by node, not by row, so they are found again wherever they land
    // after the reload.
    std::vector<TreeNode::Ptr> expanded;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (outline->isExpanded(model->index(row, 0))) {
            // Top-level rows are the groups, the children of the category's root.
            expanded.push_back(model->tree()->childAtIndex(static_cast<std::size_t>(row)));
        }
    }
    model->reload();
    for (const TreeNode::Ptr& group : expanded) {
        outline->expand(model->indexOf(group.get()));
    }
}

void DuplicateCleanerView::setObjectValue(const QModelIndex& index) {
    // Only the checkbox column ticks, and never while a removal runs.
    if (index.column() != DuplicateOutlineModel::Checkbox || m_removing) {
        return;
    }
    TreeNode* node = m_resultView->model()->nodeAt(index);
    if (!node) {
        return;
    }
    if (!DuplicateTrees::data(*node).isLeaf) {
        m_ticks.clickGroup(*node);
    } else {
        // nodeAt gives a raw pointer, so the leaf's shared pointer is taken from its parent's
        // children.
        TreeNode* group = node->nodeParent();
        const TreeNode::Ptr leaf =
            group->childAtIndex(static_cast<std::size_t>(group->indexOfChild(node)));
        // Ticking the last unticked copy of a group waits for the question; its answer handler
        // does the refresh, so nothing is refreshed here.
        if (m_ticks.clickLeaf(leaf) == DuplicateTicks::LeafTick::NeedsConfirm) {
            askToTickAll(leaf);
            return;
        }
    }
    afterTickChange();
}

QMessageBox* DuplicateCleanerView::lastCopyQuestion(const TreeNode& group, QWidget* parent) {
    QMessageBox* box =
        warning(QStringLiteral("Are you sure you want to delete all the duplicate files?"),
                QMessageBox::Ok | QMessageBox::Cancel, parent);
    // The informative text is built from the group by DuplicateTicks::lastCopyText.
    box->setInformativeText(UiText::fromStd(DuplicateTicks::lastCopyText(group)));
    // Losing every copy is not what Enter should do by reflex.
    box->setDefaultButton(QMessageBox::Cancel);
    return box;
}

void DuplicateCleanerView::askToTickAll(const TreeNode::Ptr& leaf) {
    QMessageBox* box = sheet(lastCopyQuestion(*leaf->nodeParent(), window()));
    box->setProperty("NODE", QVariant::fromValue(static_cast<void*>(leaf.get())));
    // The lambda holds the leaf's shared pointer while the box is open; Ok ticks it only if no
    // removal has started meanwhile.
    connect(box, &QMessageBox::finished, this, [this, leaf](int result) {
        if (result == QMessageBox::Ok && !m_removing) {
            m_ticks.confirmLeaf(leaf);
            afterTickChange();
        }
    });
    // open() returns at once; the answer arrives through finished.
    box->open();
}

void DuplicateCleanerView::setAllSelectOrNoSelect() {
    // An empty category, or a running removal, leaves the header click without effect.
    if (!treeData() || treeData()->numberOfChildren() == 0 || m_removing) {
        return;
    }
    // The image follows only the flag clickHeader returns: true shows halfsel, false unsel.
    m_headerState = m_ticks.clickHeader(*treeData()) ? 1 : 0;
    m_resultView->model()->setHeaderImage(m_headerState == 1 ? QStringLiteral("halfsel")
                                                             : QStringLiteral("unsel"));
    setRemoveButtonState();
    // The category and its file count stay the same, so only the selected part of the title is
    // rewritten.
    setSelectCount();
    reloadOutline();
}

void DuplicateCleanerView::updateCheckBox() {
    if (!treeData()) {
        return;
    }
    // Clears the ticks of the current category only; deleteFinished calls this before the header
    // is worked out again.
    m_ticks.setAllSelectOrNoSelect(*treeData(), false);
    m_headerState = 0;
    m_resultView->model()->setHeaderImage(QStringLiteral("unsel"));
}

void DuplicateCleanerView::didClickTableColumn(int column) {
    // Only the name, size and date columns sort; the checkbox column is handled by the header
    // lambda.
    if (column != DuplicateOutlineModel::NameColumn && column != DuplicateOutlineModel::FileSize &&
        column != DuplicateOutlineModel::ModifyDate) {
        return;
    }
    DuplicateOutlineModel* model = m_resultView->model();
    // Size, then Size again, then Name: ascending, descending, then ascending, with the size
    // indicator cleared.
    if (column == m_lastColumn) {
        m_sortDescending = !m_sortDescending;
    } else {
        m_sortDescending = false;
        if (m_lastColumn >= 0) {
            model->setIndicatorImage(m_lastColumn, QString());
        }
        m_lastColumn = column;
    }
    if (const TreeNode::Ptr& root = treeData()) {
        sortTree(*root, column);
        // The copies moved, so a group may keep another one and read as that file.
        DuplicateTicks::nameGroupsAfterKeptCopies(*root);
        if (column == DuplicateOutlineModel::NameColumn) {
            // Group names may have changed with their kept copies, so a name sort runs once more
            // to order them by the new names.
            sortTree(*root, column);
        }
    }
    // The size column never gets an indicator image.
    if (column != DuplicateOutlineModel::FileSize) {
        model->setIndicatorImage(column, m_sortDescending ? QStringLiteral("ic_ascend")
                                                          : QStringLiteral("ic_deascend"));
    }
    reloadOutline();
}

void DuplicateCleanerView::sortTree(TreeNode& root, int column) const {
    // Any column other than name or size sorts by date; callers pass only these three.
    if (column == DuplicateOutlineModel::NameColumn) {
        m_sortDescending ? root.decendingSortName() : root.acendingSortName();
    } else if (column == DuplicateOutlineModel::FileSize) {
        m_sortDescending ? root.decendingSortSize() : root.acendingSortSize();
    } else {
        m_sortDescending ? root.decendingSortDate() : root.acendingSortDate();
    }
}

// ---- Removal

RemovalQuestionDialog* DuplicateCleanerView::removalConfirmation(QWidget* parent) {
    // The dialog takes this view as its RemovalQuestionDelegate; its confirmation reaches
    // deleteFileButtonAction.
    auto* confirm = new RemovalQuestionDialog(this, parent);
    std::vector<std::string> paths;
    std::uint64_t bytes = 0;
    // Paths and sizes are summed over the ticks of every category, not only the one shown.
    for (const TreeNode::Ptr& copy : m_ticks.allSelectNumArr()) {
        const DuplicateNodeData& data = DuplicateTrees::data(*copy);
        paths.push_back(data.name);
        bytes += data.fileSize;
    }
    // What goes, named: the count and size, then the first paths.
    QStringList lines{
        QStringLiteral("%1 (%2):")
            .arg(filesText(paths.size()), UiText::fromStd(CommUti::longlongConvertVolSpace(
                                              static_cast<std::int64_t>(bytes))))};
    // Only the first names are listed, as RemovalSummary::firstNames picks them, under the count
    // and size line.
    for (const std::string& path : RemovalSummary::firstNames(paths)) {
        lines.push_back(UiText::fromStd(path));
    }
    confirm->setNames(lines);
    confirm->setWarning(
        UiText::fromStd(DuplicateTicks::lostGroupsText(m_ticks.groupsLosingEveryCopy())));
    return confirm;
}

void DuplicateCleanerView::removeBtnClicked() {
    // No dialog while a removal runs or when nothing is ticked.
    if (m_removing || m_ticks.allSelectNumArr().empty()) {
        return;
    }
    RemovalQuestionDialog* confirm = removalConfirmation(window());
    confirm->placeOver(window());
    confirm->open();
}

void DuplicateCleanerView::deleteFileButtonAction() {
    // The removal starts removeDelayTime (500 ms by default) after the confirmation.
    QTimer::singleShot(m_options.removeDelayTime, this,
                       &DuplicateCleanerView::doRemoveDuplicateAction);
}

void DuplicateCleanerView::doRemoveDuplicateAction() {
    // Set first, so ticks, header clicks and new confirmations are refused from here on.
    m_removing = true;
    m_resultView->showSummary(nullptr);
    m_searchButton->setEnabled(false);
    m_folderButton->setEnabled(false);
    m_delegate->changeMainButtonStart(false);
    delDuplicateItems();
}

void DuplicateCleanerView::delDuplicateItems() {
    m_isClickStopRemove = false;
    m_delNodesArr.clear();
    // The removal copies the ticked list and uses the authorization handle, which Options requires
    // to be non-null.
    m_removal =
        std::make_shared<DuplicateRemoval>(m_ticks.allSelectNumArr(), *m_options.authorization);
    // Cleared so that folder drops and Search Again do nothing while the removal runs.
    m_bSearchFinished = false;
    m_removeStep = 0;
    m_resultView->titleLabel()->hide();
    m_resultView->removalPathLabel()->clear();
    m_resultView->removalView()->show();
    m_resultView->stopRemoveButton()->setEnabled(true);
    m_delegate->toProWithValue(0.0);
    m_delegate->showRemovalProgress(true);
    // The job holds the removal, with its own list of copies, and reaches this screen only by
    // posting what it reports.
    const auto reported = std::bind_front(&DuplicateCleanerView::removalReported, this);
    const auto ended = std::bind_front(&DuplicateCleanerView::deleteFinished, this);
    m_job.start([removal = m_removal, reported, ended](const std::stop_token& stop,
                                                       const JobRunner::Post& post) {
        removal->run(stop, [&](std::size_t index, const DuplicateRemoval::Outcome& outcome) {
            // bind_front stores copies of index and outcome, so the posted call does not depend on
            // run's callback arguments.
            post(std::bind_front(reported, index, outcome));
        });
        // The summary is posted after run returns, whether it finished or was stopped.
        post(std::bind_front(ended, removal->summary()));
    });
}

void DuplicateCleanerView::removalReported(std::size_t index,
                                           const DuplicateRemoval::Outcome& outcome) {
    // Only removed copies leave the trees; every outcome steps the ring.
    if (outcome.removed) {
        removedAt(index);
    }
    updateProgressIndicator();
}

void DuplicateCleanerView::removedAt(std::size_t index) {
    // The index is into the removal's own list, not the current ticks.
    const TreeNode::Ptr& leaf = m_removal->leaves()[index];
    m_resultView->removalPathLabel()->setText(UiText::fromStd(DuplicateTrees::data(*leaf).name));
    m_resultView->removalIcon()->setPixmap(
        ImageStore::pixmap(QStringLiteral("loading_%1.png").arg(m_progressNum), {24, 24}));
    // The spinner advances one frame per removed file: frame 12 is followed by frame 1.
    m_progressNum = m_progressNum % kSpinnerFrames + 1;
    // The removed leaves are kept for afterRemoval, which settles the ticks once the removal ends.
    m_delNodesArr.push_back(leaf);
    // refreshOutlineView takes the leaf out of the trees before the outline is redrawn.
    m_trees.refreshOutlineView(*leaf);
    reloadOutline();
}

void DuplicateCleanerView::updateProgressIndicator() {
    m_removeStep = std::min(m_removeStep + 1, kStepCap);
    m_delegate->toProWithValue(m_removeStep / 100.0);
}

void DuplicateCleanerView::deleteFinished(const RemovalSummary& summary) {
    // afterRemoval is told which leaves went and whether the user stopped the removal; true brings
    // the alert.
    if (m_ticks.afterRemoval(m_delNodesArr, m_isClickStopRemove)) {
        alertCanNotRemoveSome(summary);
        reloadOutline();
    }
    updateCheckBox();
    changeAllSelectCheckBoxState();
    m_bSearchFinished = true;
    m_resultView->removalView()->hide();
    m_resultView->titleLabel()->show();
    m_searchButton->setEnabled(true);
    m_searchButton->show();
    m_folderButton->setEnabled(true);
    m_folderButton->show();
    m_delegate->showRemovalProgress(false);
    // The page says what the removal freed and what stayed, after the sheet has gone too.
    m_resultView->showSummary(&summary);
    m_freedBytes = summary.freedBytes();
    Log::write("Duplicate removal freed %llu bytes", static_cast<unsigned long long>(m_freedBytes));
    // The job's lambda holds its own pointer, so this drops only the screen's share of the
    // removal.
    m_removal.reset();
    m_delNodesArr.clear();
    // Cleared before the button state is worked out, so the remove button can come back if ticks
    // remain.
    m_removing = false;
    setRemoveButtonState();
    setSelectCount();
    reloadOutline();
}

void DuplicateCleanerView::alertCanNotRemoveSome(const RemovalSummary& summary) {
    QMessageBox* box =
        sheet(warning(QStringLiteral("Some files that require admin access can't be removed!"),
                      QMessageBox::Ok, window()));
    // The stayed line comes first, then the first reasons, one per line.
    QStringList lines{UiText::fromStd(summary.stayedLine(DuplicateRemoval::kEndWording))};
    for (const std::string& reason : summary.firstReasons()) {
        lines << UiText::fromStd(reason);
    }
    box->setInformativeText(lines.join(QLatin1Char('\n')));
    // When the alert closes, the selected count in the title is rewritten.
    connect(box, &QMessageBox::finished, this, [this] { setSelectCount(); });
    box->open();
}

void DuplicateCleanerView::stopRemoveBtnClicked() {
    // Ignored unless a removal runs.
    if (!m_removing) {
        return;
    }
    // The stop is only requested; the job still posts the summary, and deleteFinished shows the
    // title and folder button again.
    m_job.requestStop();
    m_isClickStopRemove = true;
    m_resultView->titleLabel()->hide();
    m_resultView->stopRemoveButton()->setEnabled(false);
    m_folderButton->hide();
}

// ---- Context menu

QMenu* DuplicateCleanerView::menuForRow(const QModelIndex& index) {
    // No row, or a group row, gets no menu.
    const TreeNode* node = m_resultView->model()->nodeAt(index);
    if (!node || !DuplicateTrees::data(*node).isLeaf) {
        return nullptr;
    }
    const QString path = UiText::fromStd(DuplicateTrees::data(*node).name);
    auto* menu = new QMenu(this);
    // The menu deletes itself once closed, so each right-click makes a new one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Open"), this, [this, path] { openFinderWhenClickItems(path); });
    menu->addAction(QStringLiteral("Reveal in Folder"), this,
                    [this, path] { showInFinderWhenClickItems(path); });
    return menu;
}

void DuplicateCleanerView::openFinderWhenClickItems(const QString& path) {
    // Opens the copy with its default application, through a file URL.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DuplicateCleanerView::showInFinderWhenClickItems(const QString& path) {
    FileManagerReveal::showItem(path);
}
