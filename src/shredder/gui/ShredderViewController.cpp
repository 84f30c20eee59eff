/*
 * Runs the shredder screen as two pages over one list: the drop page (m_indexPage 0) and the
 * ticked list page (1), with the round button below both. Paths from either drag area or the file
 * chooser go through addChosenPaths, which refuses a batch holding any NTFS path and otherwise
 * adds it to m_list and shows the list. Every tick change goes through changeSelectAllButtonState,
 * which keeps the header box, the round button and the model in step. Erase opens
 * ShredProgressDialog with this screen as its delegate. Its go-ahead runs ShredEngine as a job on
 * the job's thread, whose reports are posted back through PostingDelegate and end in showEndShred,
 * which settles the list and picks the page.
 */
#include "shredder/gui/ShredderViewController.h"

#include "common/Log.h"
#include "common/PrivilegedRemoval.h"
#include "common/RemovalSummary.h"
#include "shredder/EraserScheme.h"
#include "shredder/ShredEngine.h"
#include "shredder/ShredVolumeRules.h"
#include "shredder/gui/DragView.h"
#include "shredder/gui/NtfsNoticeDialog.h"
#include "shredder/gui/ShredFileChooser.h"
#include "shredder/gui/ShredListModel.h"
#include "shredder/gui/ShredProgressDialog.h"
#include "ui/CheckImageDelegate.h"
#include "ui/CircularIndicator.h"
#include "ui/ImageCheckBox.h"
#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"
#include "ui/UiText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <functional>

namespace {

// The header height also centres the select-all box: its top is (36 − box side) / 2.
constexpr int kHeaderHeight = 36;
constexpr int kRowHeight = 34;
constexpr int kCheckColumnWidth = 96;
// Shared by the rows' check delegate and the header's select-all box, so the header box lines up
// above the row boxes.
constexpr int kBoxLeft = 40;
// The table fills this area from its origin; the fixed columns take 96 + 200 + 100 + 80 = 476
// pixels of its 800, and Path stretches over the rest.
const QRect kTableArea{30, 60, 800, 448};

// Hands the engine's reports, made on the job's thread, to the screen's thread.
class PostingDelegate : public ShredEngineDelegate {
public:
    // Built inside the job body, so it lives only as long as the engine run that uses it.
    PostingDelegate(const JobRunner::Post& post, ShredderViewController* screen)
        : m_post(post), m_screen(screen) {}

    // std::bind_front copies progress and path into the closure, so the posted call does not
    // depend on the engine's string after this returns.
    void removeProgress(float progress, const std::string& path) override {
        m_post(std::bind_front(&ShredderViewController::removeProgress, m_screen, progress, path));
    }
    void haveFailEraser() override {
        m_post(std::bind_front(&ShredderViewController::haveFailEraser, m_screen));
    }

private:
    // A reference to the job body's post parameter: valid because this delegate is a local of that
    // same body.
    const JobRunner::Post& m_post;
    ShredderViewController* m_screen; // only touched by the posted closures, on its own thread
};

// The parent widget owns the button. TabFocus lets Tab reach it while a click does not take focus
// from the table.
QPushButton* flatButton(const QString& caption, const QRect& geometry, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setFont(ModuleStyle::font(13));
    button->setStyleSheet(ModuleStyle::flatButtonSheet());
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

// Both pages are built before the round button, and the model exists before showDropPage reloads
// it; setupTabOrder needs every focusable widget already made.
ShredderViewController::ShredderViewController(PrivilegedRemoval& removal, QWidget* parent)
    : QWidget(parent), m_removal(removal), m_job(this) {
    resize(ModuleStyle::kModuleAreaWidth, ModuleStyle::kModuleAreaHeight);
    ModuleStyle::usePageColours(*this);
    setupDropPage();
    setupListPage();
    m_eraserFileButton = new CircularIndicator(this);
    // Centred horizontally under the pages at a fixed height of 528.
    m_eraserFileButton->move((ModuleStyle::kModuleAreaWidth - m_eraserFileButton->width()) / 2,
                             528);
    m_eraserFileButton->setNotScan(true);
    m_eraserFileButton->setDelegate(this);
    setupTabOrder();
    showDropPage();
}

// The job runner asks a running engine to stop (its child gets SIGTERM) and never waits.
ShredderViewController::~ShredderViewController() = default;

// The drop page covers the whole screen; drops on its DragView reach viewDragAction through the
// delegate.
void ShredderViewController::setupDropPage() {
    m_dragView = new QWidget(this);
    m_dragView->setGeometry(rect());
    m_dragFileView = new DragView(m_dragView);
    m_dragFileView->setGeometry(250, 70, 360, 220);
    m_dragFileView->setDelegate(this);
    m_dragFileView->setAccessibleName(QStringLiteral("Drop files and folders to erase"));
    auto* image = new QLabel(m_dragFileView);
    image->setPixmap(ImageStore::pixmap(QStringLiteral("shred_drop"), {360, 220}));
    // Mouse events pass through the picture to the DragView under it.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    ModuleStyle::addIntroduction(
        *m_dragView, QStringLiteral("File Shredder"),
        QStringLiteral("Drop files and folders here, or click Add to choose them.\nThey are "
                       "overwritten before they are removed, so they cannot be recovered."),
        320);
}

// Back and Empty list end in the same place, since backHomeButtonAction only calls
// emptyListButtonAction.
void ShredderViewController::setupListPage() {
    m_listView = new QWidget(this);
    m_listView->setGeometry(rect());
    m_backButton = ModuleStyle::backButton(m_listView);
    connect(m_backButton, &QPushButton::clicked, this,
            &ShredderViewController::backHomeButtonAction);
    m_emptylistButton = flatButton(QStringLiteral("Empty list"), {630, 18, 100, 24}, m_listView);
    connect(m_emptylistButton, &QPushButton::clicked, this,
            &ShredderViewController::emptyListButtonAction);
    m_addFileButton = flatButton(QStringLiteral("Add…"), {740, 18, 90, 24}, m_listView);
    connect(m_addFileButton, &QPushButton::clicked, this,
            &ShredderViewController::addFileButtonAction);
    setupTable();
}

void ShredderViewController::setupTable() {
    m_listDragView = new DragView(m_listView);
    m_listDragView->setGeometry(kTableArea);
    m_listDragView->setDelegate(this);
    // The model is built over m_list and is reloaded after every list change by the page and tick
    // methods.
    m_model = new ShredListModel(m_list, this);
    m_valueTableView = new QTableView(m_listDragView);
    m_valueTableView->setGeometry(0, 0, kTableArea.width(), kTableArea.height());
    m_valueTableView->setModel(m_model);
    m_valueTableView->setItemDelegateForColumn(
        ShredListModel::CheckBox,
        new CheckImageDelegate(Qt::CheckStateRole, kBoxLeft, m_valueTableView));
    ModuleStyle::setupListTable(*m_valueTableView, kRowHeight, kHeaderHeight);
    // Lets eventFilter take Space before the table handles it.
    m_valueTableView->installEventFilter(this);

    QHeaderView* header = m_valueTableView->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(ShredListModel::Path, QHeaderView::Stretch);
    header->resizeSection(ShredListModel::CheckBox, kCheckColumnWidth);
    header->resizeSection(ShredListModel::Name, 200);
    header->resizeSection(ShredListModel::Size, 100);
    header->resizeSection(ShredListModel::Type, 80);
    // Only a click in the check column changes a tick; clicks elsewhere only select the row.
    connect(m_valueTableView, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == ShredListModel::CheckBox) {
            selectListButton(index.row());
        }
    });

    // Parented to the header so it scrolls and paints with it, over the check column's header
    // section.
    m_selectAllButton = new ImageCheckBox(CheckImageDelegate::kBoxSide, header);
    m_selectAllButton->setGeometry(kBoxLeft, (kHeaderHeight - CheckImageDelegate::kBoxSide) / 2,
                                   CheckImageDelegate::kBoxSide, CheckImageDelegate::kBoxSide);
    m_selectAllButton->setAccessibleName(QStringLiteral("Select all"));
    m_selectAllButton->setImage(QStringLiteral("sel"));
    connect(m_selectAllButton, &ImageCheckBox::clicked, this,
            &ShredderViewController::setAllSelectOrNoSelect);
}

void ShredderViewController::setupTabOrder() {
    // Top down: Back, the list's buttons, the header box, the rows, then the round button.
    setTabOrder(m_backButton, m_emptylistButton);
    setTabOrder(m_emptylistButton, m_addFileButton);
    setTabOrder(m_addFileButton, m_selectAllButton);
    setTabOrder(m_selectAllButton, m_valueTableView);
    setTabOrder(m_valueTableView, m_eraserFileButton);
}

// ---- Adding items

void ShredderViewController::buttonAction(bool /*isScaning*/) {
    // On the drop page the round button reads Add and opens the chooser; on the list page it reads
    // Erase.
    if (m_indexPage == 0) {
        selectFileButtonAction();
    } else if (m_indexPage == 1) {
        erasreButtonAction();
    }
}

void ShredderViewController::addFileButtonAction() {
    selectFileButtonAction();
}

// The chooser is window-modal, deletes itself on close, and open() returns at once; chosen paths
// arrive later through filesSelected.
void ShredderViewController::selectFileButtonAction() {
    auto* chooser = new ShredFileChooser(window());
    chooser->setWindowModality(Qt::WindowModal);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QFileDialog::filesSelected, this, &ShredderViewController::addChosenPaths);
    // Cancelling leaves an empty list on the drop page and otherwise shows the list page.
    connect(chooser, &QFileDialog::rejected, this, [this] {
        if (!m_list.empty()) {
            showListPage();
        }
    });
    chooser->open();
}

void ShredderViewController::viewDragAction(const QStringList& paths) {
    addChosenPaths(paths);
    // Repaints the round button after the drop.
    m_eraserFileButton->update();
}

// Converts every path before the NTFS check, so one NTFS path in the batch means none of the batch
// is added.
void ShredderViewController::addChosenPaths(const QStringList& paths) {
    std::vector<std::string> chosen;
    for (const QString& path : paths) {
        chosen.push_back(UiText::toStd(path));
    }
    // Every item is checked, so that the refusal does not depend on the order of the items.
    for (const std::string& path : chosen) {
        if (ShredVolumeRules::isOnNtfs(path)) {
            Log::write("NTFS volume refused: %s", path.c_str());
            showNtfsNotice();
            return;
        }
    }
    // When addPaths reports false, only the model and the select-all box are refreshed and the
    // page stays as it is; when true, the list page is shown if the list has items.
    if (!m_list.addPaths(chosen)) {
        m_model->reload();
        changeSelectAllButtonState();
        return;
    }
    if (!m_list.empty()) {
        showListPage();
    }
}

// Placed over the main window and opened without blocking; nothing is added while it shows.
void ShredderViewController::showNtfsNotice() {
    auto* dialog = new NtfsNoticeDialog(window());
    dialog->placeOver(window());
    dialog->open();
}

// ---- Pages and ticks

void ShredderViewController::showListPage() {
    // The page index is set before changeSelectAllButtonState, which enables or disables the round
    // button only on page 1; with nothing ticked, Erase starts disabled.
    m_model->reload();
    m_dragView->hide();
    m_listView->show();
    m_indexPage = 1;
    m_eraserFileButton->setTextStr(QStringLiteral("Erase"));
    changeSelectAllButtonState();
}

void ShredderViewController::showDropPage() {
    // The round button is enabled here because the list page may have disabled it, and Add must
    // always work.
    m_indexPage = 0;
    m_model->reload();
    m_listView->hide();
    m_dragView->show();
    m_eraserFileButton->setEnabled(true);
    m_eraserFileButton->setTextStr(QStringLiteral("Add"));
}

// The state's value indexes kImages, so it must be 0, 1 or 2 in the order unticked, partly ticked,
// all ticked.
void ShredderViewController::changeSelectAllButtonState() {
    m_aSelectAllState = m_list.aSelectAllState();
    static const QString kImages[] = {QStringLiteral("unsel"), QStringLiteral("halfsel"),
                                      QStringLiteral("sel")};
    m_selectAllButton->setImage(kImages[m_aSelectAllState]);
    if (m_indexPage == 1) {
        // Erase stays disabled while no row is ticked.
        m_eraserFileButton->setEnabled(m_aSelectAllState != ShredList::Unselected);
    }
    // Reloads so the rows paint their new ticks.
    m_model->reload();
}

// Passes the row to the list, refreshes the header box, then makes that row's Name cell current so
// a following Space acts on the same row.
void ShredderViewController::selectListButton(int row) {
    m_list.selectListButton(static_cast<std::size_t>(row));
    changeSelectAllButtonState();
    m_valueTableView->setCurrentIndex(m_model->index(row, ShredListModel::Name));
}

void ShredderViewController::setAllSelectOrNoSelect() {
    // With no rows the header box does nothing.
    if (m_list.empty()) {
        return;
    }
    m_list.setAllSelectOrNoSelect();
    changeSelectAllButtonState();
}

void ShredderViewController::emptyListButtonAction() {
    // Clearing first leaves the header box showing the empty list's state before the drop page
    // appears.
    m_list.clear();
    changeSelectAllButtonState();
    showDropPage();
}

void ShredderViewController::backHomeButtonAction() {
    emptyListButtonAction();
}

// ---- Erasing

void ShredderViewController::erasreButtonAction() {
    if (m_aSelectAllState == ShredList::Unselected || m_job.isRunning()) {
        return;
    }
    m_isCanClick = false;
    m_deleteErrorArr.clear();
    m_isCancel = false;
    ShredProgressDialog* dialog = openEraseDialog();
    std::vector<std::string> ticked;
    // Only ticked rows feed the volume warning and the names shown for confirmation; the run
    // itself later takes the rows from doDeleteButtonClick.
    for (const ShredItem& item : m_list.valueArr()) {
        if (item.isSelect) {
            ticked.push_back(item.url);
        }
    }
    dialog->setScheme(EraserScheme::passCount(EraserScheme::getEraserTimes()),
                      UiText::fromStd(ShredVolumeRules::warningFor(ticked)));
    // The heading is RemovalSummary::counted's text plus a colon, followed by the paths firstNames
    // picks.
    QStringList names{UiText::fromStd(RemovalSummary::counted(ticked.size(), "item", "items")) +
                      QLatin1Char(':')};
    for (const std::string& name : RemovalSummary::firstNames(ticked)) {
        names.push_back(UiText::fromStd(name));
    }
    dialog->setNames(names);
    dialog->open();
}

// The dialog gets this screen as its delegate. m_shredProgessWC is a QPointer, so it turns null
// once the dialog is destroyed, which the report methods check.
ShredProgressDialog* ShredderViewController::openEraseDialog() {
    auto* dialog = new ShredProgressDialog(this, window());
    dialog->placeOver(window());
    // Every way the dialog ends makes the screen clickable again.
    connect(dialog, &QDialog::finished, this, [this] { m_isCanClick = true; });
    m_shredProgessWC = dialog;
    return dialog;
}

void ShredderViewController::doDeleteButtonClick() {
    // Cleared before the start, because haveFailEraser reports from this run set it.
    m_isFailedEraser = false;
    // The job holds its own copy of the rows and its own engine; it reaches this screen only
    // by posting.
    const auto ended = std::bind_front(&ShredderViewController::removeObjEnd, this);
    // The rows are copied into the job by the init-capture; the file remover is held by reference,
    // so m_removal must outlive the run.
    m_job.start([rows = m_list.valueArr(), ended, &remover = m_removal.fileRemover(),
                 this](const std::stop_token& stop, const JobRunner::Post& post) {
        const std::vector<ShredItem> planned = ShredList::engineList(rows);
        ShredEngine removeFileAndFolder(remover);
        PostingDelegate forward(post, this);
        removeFileAndFolder.setDelegate(&forward);
        removeFileAndFolder.benginToTraskWithArr(planned, stop);
        // The end is posted after the engine returns, whether or not a stop was requested;
        // bind_front copies both lists into the posted call.
        post(std::bind_front(ended, planned, removeFileAndFolder.results()));
    });
}

void ShredderViewController::cancelShred() {
    // The run still ends through removeObjEnd, where showEndShred reads this flag to show the
    // canceled view.
    m_isCancel = true;
    m_job.requestStop();
}

void ShredderViewController::removeProgress(float progress, const std::string& path) {
    if (m_shredProgessWC) {
        // The fraction is truncated to an int, so 40.9 shows as 40. With the dialog gone the
        // report is dropped.
        m_shredProgessWC->changeProgressValue(static_cast<int>(progress), UiText::fromStd(path));
    }
}

void ShredderViewController::haveFailEraser() {
    // Latched until the next doDeleteButtonClick; showEndShred shows the fail view when it is set.
    m_isFailedEraser = true;
}

void ShredderViewController::removeObjEnd(const std::vector<ShredItem>& planned,
                                          const std::vector<ShredItem>& results) {
    showEndShred(planned, results);
}

void ShredderViewController::showEndShred(const std::vector<ShredItem>& planned,
                                          const std::vector<ShredItem>& results) {
    RemovalSummary summary;
    // finishRun settles m_list from what was planned and what happened, fills the summary, and
    // returns the failed items kept for deleteErrorArr.
    m_deleteErrorArr = m_list.finishRun(planned, results, m_isCancel, summary);
    if (m_shredProgessWC) {
        // Success is shown only when the run was not canceled, the engine reported no failure and
        // nothing stayed.
        if (m_isCancel || m_isFailedEraser || summary.anyStayed()) {
            m_shredProgessWC->showFailView(summary, m_isCancel);
        } else {
            m_shredProgessWC->showSeccView();
        }
    }
    // One "path: reason" line per failed item; with no failures only the "----" marker is written.
    std::string log;
    for (const ShredItem& item : m_deleteErrorArr) {
        log += item.url + ": " + item.failStr + "\n";
    }
    Log::write("----%s", log.c_str());
    // What stayed is listed again, still ticked, ready for another try.
    if (summary.anyStayed()) {
        showListPage();
    } else {
        showDropPage();
    }
}

// ---- Keys

void ShredderViewController::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Enter does nothing while the round button is disabled, for example on the list page with no
    // row ticked.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_eraserFileButton->isEnabled()) {
        m_eraserFileButton->click();
    } else if (key == Qt::Key_Escape && m_indexPage == 1) {
        backHomeButtonAction();
    } else {
        QWidget::keyPressEvent(event);
    }
}

// Space on the table changes the current row's tick. It is consumed even when no row is current,
// so the table never handles Space itself.
bool ShredderViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_valueTableView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        const QModelIndex current = m_valueTableView->currentIndex();
        if (current.isValid()) {
            selectListButton(current.row());
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Screenshot pages

std::vector<ScreenshotPage> ShredderViewController::screenshotPages() {
    const auto list = [this]() -> std::unique_ptr<QWidget> {
        m_list.clear();
        const auto add = [this](const char* url, std::int64_t size, const char* type, bool dir,
                                bool ticked) {
            ShredItem item;
            item.url = url;
            // The name is the last path component, so "/home/you/Pictures/passport-scan.png"
            // becomes "passport-scan.png".
            item.name = std::filesystem::path(url).filename().string();
            item.size = size;
            item.type = type;
            item.isDir = dir;
            item.isSelect = ticked;
            m_list.append(std::move(item));
        };
        add("/home/you/Documents/tax-return-2025.pdf", 1'830'000, "pdf", false, true);
        add("/home/you/Pictures/passport-scan.png", 4'210'000, "png", false, true);
        add("/home/you/Old letters", 0, "Folder", true, true);
        add("/home/you/Downloads/notes.txt", 12'400, "txt", false, false);
        showListPage();
        return nullptr;
    };
    // Wraps a state function into a page maker; the function is copied into the returned closure
    // so it outlives this call.
    const auto dialog = [](const std::function<void(ShredProgressDialog&)>& state) {
        return [state]() -> std::unique_ptr<QWidget> {
            auto window = std::make_unique<ShredProgressDialog>(nullptr);
            state(*window);
            return window;
        };
    };
    const auto confirmation = dialog([](ShredProgressDialog& window) {
        window.setScheme(
            3, UiText::fromStd(ShredVolumeRules::warningText(ShredVolumeRules::SolidState)));
        window.setNames({QStringLiteral("3 items:"),
                         QStringLiteral("/home/you/Pictures/passport-scan.png"),
                         QStringLiteral("/home/you/Old letters"),
                         QStringLiteral("/home/you/Documents/tax-2019.pdf")});
    });
    const auto progress = dialog([](ShredProgressDialog& window) {
        window.showProgressView();
        window.changeProgressValue(40, QStringLiteral("/home/you/Pictures/passport-scan.png"));
    });
    const auto stopping = dialog([](ShredProgressDialog& window) {
        window.showProgressView();
        window.changeProgressValue(60, QStringLiteral("/home/you/Old letters/1998/june.odt"));
        window.stopButtonAction();
    });
    const auto success = dialog([](ShredProgressDialog& window) { window.showSeccView(); });
    const auto failure = dialog([](ShredProgressDialog& window) {
        RemovalSummary sample;
        sample.addStayed("/home/you/Old letters: could not be erased", 52'000);
        sample.addStayed("/home/you/Pictures/passport-scan.png: could not be erased", 4'210'000);
        window.showFailView(sample, false);
    });
    const auto canceled = dialog([](ShredProgressDialog& window) {
        RemovalSummary sample;
        sample.setStopped();
        sample.addStayed("/home/you/Old letters: not reached before the stop", 52'000);
        window.showFailView(sample, true);
    });
    const auto ntfs = []() -> std::unique_ptr<QWidget> {
        return std::make_unique<NtfsNoticeDialog>(nullptr);
    };
    // Each entry pairs a page name with its maker.
    return {{QStringLiteral("list"), list},
            {QStringLiteral("erase-confirmation"), confirmation},
            {QStringLiteral("erase-progress"), progress},
            {QStringLiteral("erase-stopping"), stopping},
            {QStringLiteral("erase-success"), success},
            {QStringLiteral("erase-failure"), failure},
            {QStringLiteral("erase-canceled"), canceled},
            {QStringLiteral("ntfs-refusal"), ntfs}};
}
