/*
 * Provides a two-page screen. One page is a drop area for choosing a folder, and the other is a
 * sorted, filterable tree of the scan result with ticks, a pause button and a selection summary. A
 * chosen folder starts a LargeFileScan from the shared controller on m_runner. The scan changes
 * the tree only through a dispatcher that runs each change on the GUI thread and waits for it. A
 * timer reloads the rows and reads the progress until it reaches 100 or the runner stops. The
 * shared bool m_scanLive marks whether the current scan's changes still apply. Removal runs on the
 * same runner and locks the page through m_removing until removeEnd.
 */
#include "largefiles/gui/LargeFileListView.h"

#include "common/CommUti.h"
#include "common/PrivilegedRemoval.h"
#include "largefiles/LargeFileController.h"
#include "largefiles/ScanPause.h"
#include "largefiles/gui/DragOneFileView.h"
#include "largefiles/gui/LargeFileListViewDelegate.h"
#include "largefiles/gui/LargeFileRemovalDialog.h"
#include "largefiles/gui/LargeFileSortProxy.h"
#include "largefiles/gui/LargeFileTreeModel.h"
#include "platform/desktop/gui/FileManagerReveal.h"
#include "ui/CheckImageDelegate.h"
#include "ui/FolderChooser.h"
#include "ui/ImageCheckBox.h"
#include "ui/ModuleStyle.h"
#include "ui/RemovalQuestionDialog.h"
#include "ui/UiText.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <ctime>

namespace {

constexpr int kMargin = 30;
// The list leaves a 30-pixel margin on each side of the module area.
constexpr int kListWidth = ModuleStyle::kModuleAreaWidth - 2 * kMargin;

struct AgeChoice {
    const char* text;
    LargeFileFilter::Age age;
};

// Choices are looked up by combo box index, so this order must match the items added in
// buildFilters.
constexpr AgeChoice kAges[] = {{"Any age", LargeFileFilter::Age::Any},
                               {"Older than 1 month", LargeFileFilter::Age::OneMonth},
                               {"Older than 6 months", LargeFileFilter::Age::SixMonths},
                               {"Older than 1 year", LargeFileFilter::Age::OneYear},
                               {"Older than 2 years", LargeFileFilter::Age::TwoYears}};

struct SizeChoice {
    const char* text;
    std::uint64_t bytes;
};

// Sizes are decimal bytes, and 0 sets no minimum.
constexpr SizeChoice kSizes[] = {{"Any size", 0},
                                 {"10 MB or more", 10'000'000},
                                 {"100 MB or more", 100'000'000},
                                 {"1 GB or more", 1'000'000'000}};

} // namespace

LargeFileListView::LargeFileListView(LargeFileListViewDelegate* delegate,
                                     PrivilegedRemoval& removal, Options options, QWidget* parent)
    : QWidget(parent), m_delegate(delegate), m_removal(removal), m_options(options),
      m_controller(LargeFileController::getController()), m_runner(this) {
    resize(ModuleStyle::kModuleAreaWidth, ModuleStyle::kModuleAreaHeight);
    // The boxes start on "Any"; the shared controller may still hold another screen's choice.
    m_controller.setFilter({});
    // The controller reports ticks and removal progress to this screen. The destructor detaches
    // it.
    m_controller.setDelegate(this);
    m_pages = new QStackedWidget(this);
    m_pages->setGeometry(rect());
    buildAddPage();
    buildListPage();
    m_endLabel = new QLabel(this);
    m_endLabel->setGeometry(kMargin, 500, 330, 110);
    m_endLabel->setWordWrap(true);
    m_endLabel->setFont(ModuleStyle::font(12));
    m_endLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_endLabel->hide();
    m_sortTimer = new QTimer(this);
    // The interval comes from the options and sets how often refreshWhileScanning runs during a
    // scan.
    m_sortTimer->setInterval(m_options.refreshMs);
    connect(m_sortTimer, &QTimer::timeout, this, &LargeFileListView::refreshWhileScanning);
}

// Marks the scan dead first, so any change it dispatches from now on is dropped. Then it stops the
// scan and detaches from the controller.
LargeFileListView::~LargeFileListView() {
    *m_scanLive = false;
    m_controller.stopScan();
    m_controller.setDelegate(nullptr);
}

void LargeFileListView::buildAddPage() {
    auto* page = new QWidget;
    ModuleStyle::addIntroduction(*page, QStringLiteral("Large/Old File Cleaner"),
                                 QStringLiteral("See what takes the most space in a folder, "
                                                "then reveal or remove it."),
                                 40);
    m_dragView = new DragOneFileView(this, page);
    m_dragView->setGeometry(180, 170, 500, 330);
    m_pages->addWidget(page);
}

void LargeFileListView::buildListPage() {
    auto* page = new QWidget;
    m_backButton = ModuleStyle::backButton(page);
    connect(m_backButton, &QPushButton::clicked, this, &LargeFileListView::backButtonAction);

    m_model = new LargeFileTreeModel(m_controller, this);
    m_proxy = new LargeFileSortProxy(m_controller, this);
    m_proxy->setSourceModel(m_model);
    m_outlineView = new QTreeView(page);
    m_outlineView->setGeometry(kMargin, 56, kListWidth, 400);
    m_outlineView->setModel(m_proxy);
    m_outlineView->setItemDelegateForColumn(
        LargeFileTreeModel::CheckBox,
        new CheckImageDelegate(Qt::CheckStateRole, 12, m_outlineView));
    m_outlineView->setTreePosition(LargeFileTreeModel::Name);
    m_outlineView->setUniformRowHeights(true);
    m_outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outlineView->setIconSize({16, 16});
    m_outlineView->setStyleSheet(
        QStringLiteral("QTreeView:focus { border: 1px solid rgb(57, 184, 251); }"));
    m_outlineView->setAccessibleName(QStringLiteral("Files and folders, largest first"));
    QHeaderView* header = m_outlineView->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    // One width per column. ColumnCount must not exceed the seven entries here.
    const int widths[] = {40, 200, 90, 160, 200, 48, 48};
    for (int column = 0; column < LargeFileTreeModel::ColumnCount; ++column) {
        header->resizeSection(column, widths[column]);
    }
    header->setSectionResizeMode(LargeFileTreeModel::CheckBox, QHeaderView::Fixed);
    // The view starts sorted by size, largest first, which matches the order the tree keeps.
    header->setSortIndicator(LargeFileTreeModel::Size, Qt::DescendingOrder);
    m_sortColumn = LargeFileTreeModel::Size;
    m_outlineView->setSortingEnabled(true);
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            &LargeFileListView::sortIndicatorChanged);
    // The select-all box sits on the header above the tick column.
    m_selectAllButton = new ImageCheckBox(16, header);
    m_selectAllButton->setGeometry(12, 4, 16, 16);
    m_selectAllButton->setImage(QStringLiteral("unsel"));
    m_selectAllButton->setAccessibleName(QStringLiteral("Tick every top-level item"));
    connect(m_selectAllButton, &QAbstractButton::clicked, this,
            &LargeFileListView::setAllSelectOrNoSelect);
    connect(m_outlineView, &QTreeView::clicked, this, &LargeFileListView::clicked);
    // Expanding a row clears the selection and hands the node to the controller. Collapsing only
    // clears the node's expanded flag.
    connect(m_outlineView, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        m_outlineView->selectionModel()->clearSelection();
        m_controller.expandNode(*m_proxy->nodeAt(index));
    });
    connect(m_outlineView, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        m_outlineView->selectionModel()->clearSelection();
        m_proxy->nodeAt(index)->isExpand = false;
    });
    m_outlineView->installEventFilter(this);
    buildFilters(page);

    // The progress row and the selection row share the same place, and only one of them is shown
    // at a time.
    m_progressBgView = new QWidget(page);
    m_progressBgView->setGeometry(kMargin, 466, 400, 28);
    m_pauseButton = new QPushButton(m_progressBgView);
    m_pauseButton->setGeometry(0, 2, 24, 24);
    m_pauseButton->setIcon(ModuleStyle::fixedIcon(QStringLiteral("btn_pause"), {24, 24}));
    m_pauseButton->setIconSize({24, 24});
    m_pauseButton->setStyleSheet(ModuleStyle::flatButtonSheet());
    m_pauseButton->setFocusPolicy(Qt::TabFocus);
    m_pauseButton->setAccessibleName(QStringLiteral("Pause"));
    connect(m_pauseButton, &QPushButton::clicked, this, &LargeFileListView::pauseButtonAction);
    m_scanLabel = new QLabel(QStringLiteral("Scanning…"), m_progressBgView);
    m_scanLabel->setGeometry(34, 0, 360, 28);
    m_scanLabel->setFont(ModuleStyle::font(13));
    ModuleStyle::setTextColor(*m_scanLabel, ModuleStyle::secondaryText());

    m_selectLabelView = new QWidget(page);
    m_selectLabelView->setGeometry(kMargin, 466, 400, 28);
    m_selectCountLabel = new QLabel(m_selectLabelView);
    m_selectCountLabel->setGeometry(0, 0, 400, 28);
    m_selectCountLabel->setFont(ModuleStyle::font(13));
    ModuleStyle::setTextColor(*m_selectCountLabel, ModuleStyle::text());
    m_pages->addWidget(page);
}

void LargeFileListView::buildFilters(QWidget* page) {
    m_ageFilter = new QComboBox(page);
    m_ageFilter->setGeometry(kMargin + kListWidth - 330, 16, 180, 28);
    m_ageFilter->setAccessibleName(QStringLiteral("Last modified"));
    for (const AgeChoice& choice : kAges) {
        m_ageFilter->addItem(QString::fromLatin1(choice.text));
    }
    m_sizeFilter = new QComboBox(page);
    m_sizeFilter->setGeometry(kMargin + kListWidth - 140, 16, 140, 28);
    m_sizeFilter->setAccessibleName(QStringLiteral("Minimum size"));
    for (const SizeChoice& choice : kSizes) {
        m_sizeFilter->addItem(QString::fromLatin1(choice.text));
    }
    for (QComboBox* box : {m_ageFilter, m_sizeFilter}) {
        box->setFont(ModuleStyle::font(13));
        connect(box, &QComboBox::currentIndexChanged, this, &LargeFileListView::applyFilter);
    }
}

void LargeFileListView::applyFilter() {
    // The filter takes the current time, so each age is measured from the moment the choice
    // changes.
    const auto age = kAges[static_cast<std::size_t>(m_ageFilter->currentIndex())].age;
    const auto bytes = kSizes[static_cast<std::size_t>(m_sizeFilter->currentIndex())].bytes;
    m_controller.setFilter(LargeFileFilter(age, bytes, std::time(nullptr)));
    m_proxy->refilter();
}

void LargeFileListView::setFiltersEnabled(bool enabled) {
    m_ageFilter->setEnabled(enabled);
    m_sizeFilter->setEnabled(enabled);
}

void LargeFileListView::sortIndicatorChanged(int column, Qt::SortOrder order) {
    // The reveal and preview columns cannot be sorted, so the header goes back to the previous
    // column and order.
    if (column == LargeFileTreeModel::OpenFinder || column == LargeFileTreeModel::Pareview) {
        m_outlineView->header()->setSortIndicator(m_sortColumn, m_sortOrder);
        return;
    }
    m_sortColumn = column;
    m_sortOrder = order;
}

// ---- Choosing a folder and scanning it

void LargeFileListView::selectFileButtonAction() {
    // A chosen folder takes the same path as a dropped one.
    FolderChooser::open(this, {}, [this](const QString& folder) { viewDragAction(folder); });
}

void LargeFileListView::viewDragAction(const QString& folder) {
    const QDir dir(folder);
    // Nothing happens while a scan runs, or when the folder is missing or has no entries. Hidden
    // and system entries count as entries.
    if (m_isScan || !dir.exists() ||
        dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        return;
    }
    getRootNodeListWithPath(folder);
    showDetailPage();
}

NodeTreeOperator::Dispatcher LargeFileListView::dispatcher(std::shared_ptr<bool> live) {
    // Runs on the GUI thread and waits there; a change for a screen that is gone, or for a
    // scan the user left, is dropped.
    const QPointer<LargeFileListView> screen(this);
    // The screen pointer and the live flag are captured by value. The blocking connection makes
    // the scan thread wait until the change has run. That wait is why capturing change by
    // reference is enough.
    return [screen, live](const std::function<void()>& change) {
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                if (screen && *live) {
                    change();
                }
            },
            Qt::BlockingQueuedConnection);
    };
}

void LargeFileListView::getRootNodeListWithPath(const QString& folder) {
    m_selectLabelView->hide();
    m_endLabel->hide();
    m_progressBgView->show();
    *m_scanLive = false;
    m_scanLive = std::make_shared<bool>(true);
    // A new empty list reaches the model before the scan starts writing to it.
    m_rootNodeArr = std::make_shared<FileNode::List>();
    m_model->setRoots(m_rootNodeArr);
    m_delegate->toProWithValue(0);
    const std::shared_ptr<LargeFileScan> scan = m_controller.scanAllRootFileNodes(
        m_rootNodeArr, UiText::toStd(folder), dispatcher(m_scanLive));
    // The job's stop token goes to the scan, so requestStop on the runner ends it too.
    m_runner.start([scan](const std::stop_token& stop, const JobRunner::Post&) {
        scan->getRootNodeListWithPath(stop);
    });
}

void LargeFileListView::showDetailPage() {
    m_isScan = true;
    // The back button stays disabled until the scan ends or is stopped.
    m_backButton->setEnabled(false);
    m_sortTimer->start();
    m_pages->setCurrentIndex(1);
    m_delegate->showDetailPage();
}

void LargeFileListView::reloadTreeList() {
    // Ticks change while the view is in the middle of its own work (expanding a row tells the
    // controller, which ticks the children): the rows are laid out again once that is over.
    if (m_reloadPending) {
        return;
    }
    // Requests made during one turn of the event loop are combined into a single reload at the
    // next turn.
    m_reloadPending = true;
    QTimer::singleShot(0, this, [this] {
        m_reloadPending = false;
        m_model->reload();
    });
}

void LargeFileListView::refreshWhileScanning() {
    m_model->reload();
    if (!m_isScan) {
        return;
    }
    m_delegate->changeMainButtonStart(true);
    // The controller reports progress from 0 to 100, and the delegate takes a fraction from 0 to
    // 1.
    const float progress = m_controller.getProgress();
    m_delegate->toProWithValue(progress / 100.0);
    // A scan that ended short of 100 (its folder could not be read) has ended all the same.
    if (progress >= 100.0F || !m_runner.isRunning()) {
        // The scan has ended, so its flag is cleared, the back button is enabled, the timer stops,
        // and the selection row replaces the progress row.
        m_isScan = false;
        *m_scanLive = false;
        m_backButton->setEnabled(true);
        m_sortTimer->stop();
        m_selectLabelView->show();
        m_progressBgView->hide();
        setSummary(QStringLiteral("Selected: 0 items"));
        m_delegate->changeToRemoveButton();
    }
}

void LargeFileListView::pauseButtonAction() {
    // The switch is read before it flips. For example, a running scan reads false, so m_isScan
    // becomes false, the icon shows "start", the label says "Paused", and the switch turns on.
    // While paused, refreshWhileScanning only reloads rows.
    const bool paused = ScanPause::shareInit().getProgress();
    m_isScan = paused;
    m_pauseButton->setIcon(ModuleStyle::fixedIcon(
        paused ? QStringLiteral("btn_pause") : QStringLiteral("btn_start"), {24, 24}));
    m_pauseButton->setAccessibleName(paused ? QStringLiteral("Pause") : QStringLiteral("Resume"));
    m_scanLabel->setText(paused ? QStringLiteral("Scanning…") : QStringLiteral("Paused"));
    ScanPause::shareInit().isContinue();
}

// Turns the switch back off when it is on, so the next scan does not start paused and the button
// shows its running state.
void LargeFileListView::endPause() {
    if (ScanPause::shareInit().getProgress()) {
        pauseButtonAction();
    }
}

// The timer stops first so no refresh runs during the end. The pause is lifted, the scan and the
// runner are asked to stop, and the live flag drops any change still on its way.
void LargeFileListView::endScan() {
    m_sortTimer->stop();
    endPause();
    m_controller.stopScan();
    m_runner.requestStop();
    *m_scanLive = false;
    m_isScan = false;
}

void LargeFileListView::stopScanButtonAction() {
    // The main button is disabled while the scan ends and enabled again afterwards.
    m_delegate->changeMainButtonStart(false);
    endScan();
    m_progressBgView->hide();
    m_selectLabelView->show();
    m_backButton->setEnabled(true);
    m_delegate->changeMainButtonStart(true);
    m_model->reload();
    setSummary(QStringLiteral("Selected: 0 items"));
    m_delegate->changeToRemoveButton();
}

void LargeFileListView::backButtonAction() {
    m_endLabel->hide();
    // Resets the select-all box and hands an empty list to both the controller and the model
    // before returning to the add page.
    changeSelectAllButtonState(FileNode::kUnsel, 0);
    endScan();
    m_rootNodeArr = std::make_shared<FileNode::List>();
    m_controller.setRootArr(m_rootNodeArr);
    m_model->setRoots(m_rootNodeArr);
    m_pages->setCurrentIndex(0);
    m_delegate->listFileBackButtonAction();
}

// ---- Ticks

void LargeFileListView::clicked(const QModelIndex& index) {
    // The column clicked decides the action. Ticking is blocked while a scan or a removal runs.
    // Reveal works for any row, and preview opens files only.
    FileNode* node = m_proxy->nodeAt(index);
    switch (index.column()) {
    case LargeFileTreeModel::CheckBox:
        if (!m_isScan && !isRemoving()) {
            m_controller.toggleNode(*node);
        }
        break;
    case LargeFileTreeModel::OpenFinder:
        FileManagerReveal::showItem(UiText::fromStd(node->path()));
        break;
    case LargeFileTreeModel::Pareview:
        if (!node->isDirectory()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(UiText::fromStd(node->path())));
        }
        break;
    default:
        break;
    }
}

bool LargeFileListView::eventFilter(QObject* watched, QEvent* event) {
    // Space ticks the current row, as a click on its box would.
    if (watched == m_outlineView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        const QModelIndex current = m_outlineView->currentIndex();
        if (current.isValid()) {
            clicked(current.siblingAtColumn(LargeFileTreeModel::CheckBox));
        }
        // The key is consumed even when no row is current, so the view never acts on Space itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LargeFileListView::setAllSelectOrNoSelect() {
    if (!m_isScan && !isRemoving()) {
        m_controller.setAllSelectOrNoSelect();
    } else {
        // When ticking is not allowed, the click has already toggled the box, so its stored state
        // is shown again.
        changeSelectAllButtonState(m_selectAllButSt, 0);
    }
}

void LargeFileListView::changeSelectAllButtonState(int state, int /*count*/) {
    m_selectAllButSt = state;
    m_selectAllButton->setImage(state == FileNode::kSel       ? QStringLiteral("sel")
                                : state == FileNode::kHalfsel ? QStringLiteral("halfsel")
                                                              : QStringLiteral("unsel"));
    m_delegate->changeMainButtonStart(state != FileNode::kUnsel);
    // The count argument is ignored, and the summary is rebuilt from the controller's selection.
    setSummary(QStringLiteral("Selected: ") + selectionText());
}

QString LargeFileListView::selectionText() const {
    const LargeFileController::Selection chosen = m_controller.selection();
    // The size in brackets is added only when something is ticked.
    std::string text = RemovalSummary::counted(chosen.count, LargeFileController::kEndWording);
    if (chosen.count > 0) {
        text += " (" + CommUti::convertVolSpace(chosen.bytes) + ")";
    }
    return UiText::fromStd(text);
}

void LargeFileListView::setSummary(const QString& text) {
    m_selectCountLabel->setText(text);
}

// ---- Removal

bool LargeFileListView::isRemoving() const {
    return m_removing;
}

LargeFileRemovalDialog* LargeFileListView::progress() const {
    return m_progress;
}

RemovalQuestionDialog* LargeFileListView::removalConfirmation(QWidget* parent) {
    const std::vector<LargeFileController::RemovalItem> items = m_controller.deleteFilesWithDic();
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const auto& item : items) {
        names.push_back(item.path);
    }
    QStringList lines;
    // Only the first names picked by RemovalSummary::firstNames are listed in the dialog.
    for (const std::string& name : RemovalSummary::firstNames(names)) {
        lines.push_back(LargeFileTreeModel::shown(name));
    }
    auto* confirm = new RemovalQuestionDialog(this, parent);
    confirm->messageLabel()->setText(QStringLiteral("Remove %1 for good?").arg(selectionText()));
    confirm->setNames(lines);
    confirm->setWarning(QStringLiteral("They are deleted, not moved to the Trash."));
    return confirm;
}

void LargeFileListView::deleteFiles() {
    // Nothing opens while a scan or a removal runs, or when nothing is ticked.
    if (m_isScan || isRemoving() || m_controller.deleteFilesWithDic().empty()) {
        return;
    }
    RemovalQuestionDialog* confirm = removalConfirmation(window());
    confirm->placeOver(window());
    confirm->open();
}

void LargeFileListView::deleteFileButtonAction() {
    // The removal starts after the configured delay, not directly from the button.
    QTimer::singleShot(m_options.removeDelayMs, this, &LargeFileListView::doRemoveAction);
}

void LargeFileListView::doRemoveAction() {
    // The items are read again, because the ticks may have changed since the dialog opened.
    std::vector<LargeFileController::RemovalItem> items = m_controller.deleteFilesWithDic();
    if (items.empty() || isRemoving()) {
        return;
    }
    m_model->reload();
    m_endLabel->hide();
    // The dialog may be closed while the removal goes on: the page stays locked until its end.
    m_removing = true;
    m_backButton->setEnabled(false);
    setFiltersEnabled(false);
    m_delegate->changeMainButtonStart(false);
    m_summary = std::make_shared<RemovalSummary>();
    m_progress = new LargeFileRemovalDialog(this, window());
    m_progress->placeOver(window());
    m_progress->open();
    // This removal gets its own live flag, apart from m_scanLive, so ending a scan does not drop
    // the removal's tree changes.
    auto live = std::make_shared<bool>(true);
    m_runner.start([items = std::move(items), summary = m_summary, onMain = dispatcher(live),
                    &removal = m_removal](const std::stop_token& stop, const JobRunner::Post&) {
        LargeFileController::getController().removeSelectFilesWithDic(items, stop, onMain, removal,
                                                                      *summary);
    });
}

void LargeFileListView::changeProgressWithPoint(int percent, const std::string& path) {
    // Progress goes to the dialog while it is open. Once it has been closed, reaching 100 ends the
    // removal here.
    if (m_progress) {
        m_progress->changeProgressValue(percent, LargeFileTreeModel::shown(path));
    } else if (percent >= 100) {
        removeEnd();
    }
}

void LargeFileListView::stopRemove() {
    // Stops the runner's job, which is the removal while one runs.
    m_runner.requestStop();
}

void LargeFileListView::removeEnd() {
    m_progress = nullptr;
    m_removing = false;
    m_backButton->setEnabled(true);
    setFiltersEnabled(true);
    // When removal empties the list, the screen returns to the add page before the summary is
    // shown.
    if (m_rootNodeArr->empty()) {
        backButtonAction();
    }
    if (m_summary) {
        showRemovalEnd(*m_summary);
    }
}

void LargeFileListView::showRemovalEnd(const RemovalSummary& summary) {
    QStringList lines{UiText::fromStd(summary.heading(LargeFileController::kEndWording) +
                                      ". Freed " + summary.freedText() + ". " +
                                      summary.stayedLine(LargeFileController::kEndWording))
                          .trimmed()};
    // The text turns to the warning colour when any item stayed, followed by the first reasons.
    ModuleStyle::setTextColor(*m_endLabel, summary.anyStayed() ? ModuleStyle::warningText()
                                                               : ModuleStyle::text());
    for (const std::string& reason : summary.firstReasons()) {
        lines.push_back(LargeFileTreeModel::shown(reason));
    }
    m_endLabel->setText(lines.join(QLatin1Char('\n')));
    m_endLabel->show();
    m_endLabel->raise();
}

void LargeFileListView::nodeAboutToGo(const FileNode& node) {
    // The model is told before a node leaves the tree and again after, so its rows stay in step.
    m_model->nodeAboutToGo(node);
}

void LargeFileListView::nodeGone() {
    m_model->nodeGone();
}

void LargeFileListView::showSample(std::shared_ptr<FileNode::List> sample) {
    // Shows the given list as a finished result without scanning, with ticks cleared and the back
    // button enabled.
    changeSelectAllButtonState(FileNode::kUnsel, 0);
    m_rootNodeArr = std::move(sample);
    m_controller.setRootArr(m_rootNodeArr);
    m_model->setRoots(m_rootNodeArr);
    m_pages->setCurrentIndex(1);
    m_progressBgView->hide();
    m_selectLabelView->show();
    m_backButton->setEnabled(true);
    setSummary(QStringLiteral("Selected: 0 items"));
    m_delegate->changeToRemoveButton();
}
