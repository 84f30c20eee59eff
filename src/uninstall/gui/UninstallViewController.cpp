/*
 * Runs the uninstaller page: the kind buttons, refresh and search above a table of the
 * UninstallList, and a count label and main button below it. Background work goes through four job
 * runners (scan, size, related files, removal), and each hands its results back through posted
 * closures that run on this thread. A walk counter makes results from superseded scans harmless. A
 * removal starts from the main button or a trash cell, gathers related files off the thread, shows
 * a RelatedFilesDialog, and ends in completeCleanRelatedFiles taking the removed items off the
 * list. Sample helpers fill the page and its windows with fixed data for screenshots.
 */
#include "uninstall/gui/UninstallViewController.h"

#include "common/CommUti.h"
#include "ui/CheckImageDelegate.h"
#include "ui/CircularIndicator.h"
#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"
#include "ui/UiText.h"
#include "uninstall/AppInventory.h"
#include "uninstall/gui/RelatedFilesDialog.h"
#include "uninstall/gui/UninstallListModel.h"
#include "uninstall/gui/UninstallProgressDialog.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>
#include <algorithm>

namespace {

// The table spans x 30 to 830 and y 64 to 504; the footer label sits 10 pixels below it.
constexpr int kLeft = 30;
constexpr int kWidth = 800;
constexpr int kTableTop = 64;
constexpr int kTableHeight = 440;
// The row boxes' left edge in their cells, under the header's box.
constexpr int kBoxLeft = 4;

// Items for a look at the screen; their paths are never opened.
UninstallList::Items sampleItems(int kind) {
    struct Sample {
        const char* name;
        const char* id;
        const char* version;
        const char* size;
    };
    // The outer index is the kind, in the order of the toolbar captions: applications, widgets,
    // plug-ins. at() throws for any other kind.
    static const std::vector<std::vector<Sample>> kSamples = {
        {{"Blender", "org.blender.Blender", "4.1.1", "392.17 MB"},
         {"Inkscape", "org.inkscape.Inkscape", "1.3.2", "187.52 MB"},
         {"Notes", "notes", "2.0", "3.41 MB"},
         {"Tool", "Tool", "", "84.20 MB"}},
        {{"Clipboard Indicator", "clipboard-indicator@tudmotu.com", "57", "412.00 KB"},
         {"Weather Widget", "org.kde.plasma.weather", "2.1", "96.30 KB"}},
        {{"pdf-thumbnailer", "pdf-thumbnailer", "", "24.10 KB"},
         {"fr_FR.dic", "fr_FR", "", "1.20 MB"}}};
    UninstallList::Items items;
    for (const Sample& sample : kSamples.at(static_cast<std::size_t>(kind))) {
        auto item = std::make_shared<AppItem>();
        // The list kind number is cast straight to AppItem::Kind here.
        item->kind = static_cast<AppItem::Kind>(kind);
        item->name = sample.name;
        item->bundleID = sample.id;
        item->bundleVersion = sample.version;
        item->size = sample.size;
        // Marked as sized, so the model never asks to measure a sample.
        item->bIsGetSize = true;
        // For example "/usr/share/applications/org.blender.Blender.desktop".
        item->filePath = std::string("/usr/share/applications/") + sample.id + ".desktop";
        items.push_back(item);
    }
    return items;
}

enum class Sample { Ticked, Shared, Data };

std::shared_ptr<AppItem> sampleEntry(const std::string& path, std::uint64_t bytes,
                                     Sample sample = Sample::Ticked) {
    auto entry = std::make_shared<AppItem>();
    entry->kind = AppItem::Kind::RelatedEntry;
    entry->filePath = path;
    // Takes the text after the last slash; with no slash, rfind gives npos, npos + 1 wraps to 0,
    // and the name is the whole path.
    entry->name = path.substr(path.rfind('/') + 1);
    entry->bytes = bytes;
    entry->size = CommUti::convertVolSpace(bytes);
    // Ticked samples start ticked; Shared samples are neither ticked nor user data; Data samples
    // hold user data and start unticked.
    entry->ticked = sample == Sample::Ticked;
    entry->holdsUserData = sample == Sample::Data;
    return entry;
}

std::vector<RelatedFilesTicks::Entries> sampleRelatedFiles() {
    // Each sampleItems call makes new items, so these edits never reach the page's list; back() is
    // the fourth application sample and [2] is the third.
    auto tool = sampleItems(0).back();
    tool->filePath = "/home/ada/Applications/Tool.AppImage";
    tool->bytes = 84200000;
    auto notes = sampleItems(0)[2];
    notes->bytes = 3410000;
    // Each inner list holds the chosen item first and its related entries after it.
    return {{tool, sampleEntry("/home/ada/.config/Tool", 1240000),
             sampleEntry("/home/ada/.cache/Tool", 18700000),
             sampleEntry("/home/ada/Downloads/Tool-2.4.AppImage", 84200000),
             sampleEntry("/home/ada/.config/Tools-shared", 2000, Sample::Shared),
             sampleEntry("/home/ada/.local/share/Tool", 297000000, Sample::Data)},
            {notes, sampleEntry("/home/ada/.local/bin/notes", 640000),
             sampleEntry("/home/ada/.local/share/notes", 640000)}};
}

// Everything of the sample ticked, the data folder too, as the question would name it.
std::vector<RelatedFilesTicks::Entries> sampleAllTicked() {
    auto lists = sampleRelatedFiles();
    // Only the first list is filtered. It drops the shared entry (unticked, no user data) and
    // keeps the unticked data folder, leaving the item with four entries.
    std::erase_if(lists.front(),
                  [](const auto& entry) { return !entry->ticked && !entry->holdsUserData; });
    return lists;
}

std::unique_ptr<QWidget> sampleProgress(int value) {
    auto window = std::make_unique<UninstallProgressDialog>(nullptr);
    UninstallProgress figures;
    const int all = 4;
    const std::uint64_t freed[all] = {84200000, 1240000, 18700000, 84200000};
    // The count of reports is all * value / 100: 2 at 50 and 4 at 100, each freeing the matching
    // figure from freed.
    for (int done = 1; done <= all * value / 100; ++done) {
        figures.report("/home/ada/.cache/Tool", true, freed[done - 1], {}, done, all);
    }
    window->changeLabel(UiText::fromStd(figures.message()));
    // The bar never shows below its opening 10, and 100 switches the window to its end view.
    window->changeProgressValue(std::max(value, 10), QStringLiteral("/home/ada/.cache/Tool"));
    return window;
}

} // namespace

// The setup order matters: changeSelectAllButtonState needs the label and the main button that
// setupFooter creates.
UninstallViewController::UninstallViewController(PrivilegedRemoval& removal, QWidget* parent)
    : QWidget(parent), m_removal(removal) {
    resize(ModuleStyle::kModuleAreaWidth, ModuleStyle::kModuleAreaHeight);
    ModuleStyle::usePageColours(*this);
    setupToolbar();
    setupSearch();
    setupTable();
    setupFooter();
    changeSelectAllButtonState();
}

// The job runners ask running work to stop and never wait for it.
UninstallViewController::~UninstallViewController() = default;

void UninstallViewController::setupToolbar() {
    m_segment = new QButtonGroup(this);
    const QString sheet = QStringLiteral(
        "QPushButton { color: rgb(225, 229, 235); background: rgb(62, 70, 81); border: none; }"
        "QPushButton:checked { background: rgb(29, 130, 252); color: white; }"
        "QPushButton:disabled { color: rgb(130, 136, 146); }");
    const QStringList captions = {QStringLiteral("Applications"), QStringLiteral("Widgets"),
                                  QStringLiteral("Plug-ins")};
    // captions has three entries indexed by kind; the buttons are 106 pixels wide at a 107-pixel
    // pitch, so they sit at x 30, 137 and 244.
    for (int kind = 0; kind < UninstallList::kKindCount; ++kind) {
        auto* button = new QPushButton(captions[kind], this);
        button->setCheckable(true);
        button->setGeometry(kLeft + kind * 107, 24, 106, 26);
        button->setFont(ModuleStyle::font(12));
        button->setStyleSheet(sheet);
        button->setCursor(Qt::PointingHandCursor);
        // The button id is the kind, so idClicked hands the kind straight to segmentClickAction.
        m_segment->addButton(button, kind);
    }
    m_segment->button(0)->setChecked(true);
    connect(m_segment, &QButtonGroup::idClicked, this,
            &UninstallViewController::segmentClickAction);

    m_refresh = new QPushButton(this);
    // Right-aligned with the table: 30 + 800 - 26 = 804.
    m_refresh->setGeometry(kLeft + kWidth - 26, 24, 26, 26);
    m_refresh->setIcon(ModuleStyle::fixedIcon(QStringLiteral("ic_refresh"), {22, 22}));
    m_refresh->setIconSize({22, 22});
    m_refresh->setToolTip(QStringLiteral("Refresh"));
    m_refresh->setAccessibleName(QStringLiteral("Refresh"));
    m_refresh->setStyleSheet(ModuleStyle::flatButtonSheet());
    // The icon is swapped while the button is held down and restored on release.
    connect(m_refresh, &QPushButton::pressed, this, [this] {
        m_refresh->setIcon(ModuleStyle::fixedIcon(QStringLiteral("ic_refresh_click"), {22, 22}));
    });
    connect(m_refresh, &QPushButton::released, this, [this] {
        m_refresh->setIcon(ModuleStyle::fixedIcon(QStringLiteral("ic_refresh"), {22, 22}));
    });
    connect(m_refresh, &QPushButton::clicked, this, &UninstallViewController::refButtonAction);
}

void UninstallViewController::setupSearch() {
    m_search = new QLineEdit(this);
    // The field runs from x 564 to 794, ending 10 pixels before the refresh button.
    m_search->setGeometry(kLeft + kWidth - 266, 24, 230, 26);
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setAccessibleName(QStringLiteral("Search"));
    m_search->setFont(ModuleStyle::font(13));
    // The 22-pixel right margin keeps typed text from running under the clear button set inside
    // the field.
    m_search->setTextMargins(0, 0, 22, 0);
    m_search->setStyleSheet(QStringLiteral(
        "QLineEdit { color: rgb(225, 229, 235); background: rgb(42, 48, 56);"
        " border: 1px solid rgb(62, 70, 81); border-radius: 13px; padding: 0 10px; }"));
    connect(m_search, &QLineEdit::textChanged, this,
            &UninstallViewController::controlTextDidChange);
    m_closeSearch = new QPushButton(QStringLiteral("\u2715"), m_search);
    m_closeSearch->setGeometry(m_search->width() - 24, 3, 20, 20);
    m_closeSearch->setToolTip(QStringLiteral("Clear"));
    m_closeSearch->setAccessibleName(QStringLiteral("Clear the search"));
    m_closeSearch->setStyleSheet(ModuleStyle::flatButtonSheet());
    m_closeSearch->setCursor(Qt::PointingHandCursor);
    m_closeSearch->hide();
    connect(m_closeSearch, &QPushButton::clicked, this,
            &UninstallViewController::closeSearchButton);
    connect(m_search, &QLineEdit::editingFinished, this,
            [this] { m_closeSearch->setVisible(!m_search->text().isEmpty()); });
}

void UninstallViewController::setupTable() {
    m_model = new UninstallListModel(m_list, this);
    // The model calls wantSize the first time it is asked for a row's Size decoration.
    m_model->setSizeWanted(std::bind_front(&UninstallViewController::wantSize, this));
    m_table = new QTableView(this);
    m_table->setGeometry(kLeft, kTableTop, kWidth, kTableHeight);
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are never selected; cells act through the clicked handler below.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideMiddle);
    m_table->setIconSize({UninstallListModel::kIconSide, UninstallListModel::kIconSide});
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(48);
    m_table->setAlternatingRowColors(true);
    m_table->setAccessibleName(QStringLiteral("Items"));
    // The delegate paints the box image named by CheckImageRole, kBoxLeft pixels into the cell.
    m_table->setItemDelegateForColumn(
        UninstallListModel::CheckBox,
        new CheckImageDelegate(UninstallListModel::CheckImageRole, kBoxLeft, m_table));
    m_table->setStyleSheet(QStringLiteral(
        "QTableView { background: rgb(42, 48, 56); alternate-background-color: rgb(46, 52, 61);"
        " color: rgb(225, 229, 235); border: 1px solid rgb(62, 70, 81); border-radius: 4px; }"
        "QHeaderView::section { background: rgb(56, 64, 75); color: rgb(190, 196, 205);"
        " border: none; border-right: 1px solid rgb(46, 52, 61); padding: 4px; }"));
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    // The name column takes whatever width the six fixed columns leave: 800 minus 522 pixels.
    header->setSectionResizeMode(UninstallListModel::AppName, QHeaderView::Stretch);
    const std::pair<int, int> widths[] = {
        {UninstallListModel::CheckBox, 40},  {UninstallListModel::Version, 90},
        {UninstallListModel::Size, 100},     {UninstallListModel::System, 64},
        {UninstallListModel::BundleID, 180}, {UninstallListModel::Uninstall, 48}};
    for (const auto& [column, width] : widths) {
        header->resizeSection(column, width);
    }
    connect(header, &QHeaderView::sectionClicked, this,
            &UninstallViewController::didClickTableColumn);
    // A click on the check cell toggles that row; a click on the trash cell starts a single-item
    // removal; other cells do nothing.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == UninstallListModel::CheckBox) {
            selectUninstallApp(index.row());
        } else if (index.column() == UninstallListModel::Uninstall) {
            oneAppRemove(index.row());
        }
    });
    m_table->installEventFilter(this);
}

void UninstallViewController::setupFooter() {
    m_countLabel = new QLabel(this);
    m_countLabel->setGeometry(kLeft, kTableTop + kTableHeight + 10, 300, 22);
    m_countLabel->setFont(ModuleStyle::font(13));
    ModuleStyle::setTextColor(*m_countLabel, ModuleStyle::secondaryText());
    m_mainButton = new CircularIndicator(this);
    m_mainButton->move((ModuleStyle::kModuleAreaWidth - m_mainButton->width()) / 2, 528);
    m_mainButton->setNotScan(true);
    m_mainButton->setTextStr(QStringLiteral("Uninstall"));
    m_mainButton->setDelegate(this);
}

bool UninstallViewController::eventFilter(QObject* watched, QEvent* event) {
    // Space ticks the current row, as a click on its box does.
    if (watched == m_table && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        selectUninstallApp(m_table->currentIndex().row());
        // Returning true consumes the key so the view does not also handle it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void UninstallViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show starts a scan; later shows keep the list as it is.
    if (!m_loaded) {
        m_loaded = true;
        begimScanFile();
    }
}

void UninstallViewController::begimScanFile() {
    // Walks all three kinds in one job.
    walkKinds({0, 1, 2});
}

void UninstallViewController::walkKinds(const std::vector<int>& kinds) {
    // Each walk takes a new number. Results from an older number are dropped in foundItems and
    // scanEnded.
    const int walk = ++m_walk;
    setScanning(true);
    // A single kind means a refresh, whose items replace that kind at once; a full walk appends
    // its items folder by folder.
    const bool fresh = kinds.size() == 1;
    m_scanJob.start(
        [this, walk, kinds, fresh](const std::stop_token& stop, const JobRunner::Post& post) {
            for (const int kind : kinds) {
                AppInventory inventory(kind);
                UninstallList::Items all;
                for (const auto& folder : AppInventory::folders(kind)) {
                    auto items = inventory.walk(folder, stop);
                    // Applications show up folder by folder; a refreshed kind at once.
                    if (!fresh) {
                        // The folder's items are copied into the closure, which runs on the page's
                        // thread.
                        post([this, walk, kind, items] { foundItems(walk, kind, items, false); });
                    }
                    all.insert(all.end(), items.begin(), items.end());
                }
                if (fresh) {
                    post([this, walk, kind, all] { foundItems(walk, kind, all, true); });
                }
            }
            // Reports the end of the walk under its number, so only the current walk re-enables
            // the controls.
            post([this, walk] { scanEnded(walk); });
        });
}

void UninstallViewController::foundItems(int walk, int kind, const UninstallList::Items& items,
                                         bool fresh) {
    if (walk != m_walk) {
        return;
    }
    if (fresh) {
        // A refreshed kind is replaced whole; folder batches are appended.
        m_list.replace(kind, items);
    } else {
        m_list.append(kind, items);
    }
    reloadList();
}

void UninstallViewController::scanEnded(int walk) {
    if (walk == m_walk) {
        setScanning(false);
        reloadList();
    }
}

void UninstallViewController::setScanning(bool scanning) {
    m_isScan = scanning;
    // Kind switching and refresh stay off during a walk; row ticking and sorting check m_isScan
    // themselves.
    for (QAbstractButton* button : m_segment->buttons()) {
        button->setEnabled(!scanning);
    }
    m_refresh->setEnabled(!scanning);
}

void UninstallViewController::reloadList() {
    m_model->reload();
    changeSelectAllButtonState();
}

void UninstallViewController::reloadTicks() {
    m_model->ticksChanged();
    changeSelectAllButtonState();
}

void UninstallViewController::changeSelectAllButtonState() {
    // The count text and whether the main button is enabled both come from the list.
    m_countLabel->setText(UiText::fromStd(m_list.counterText()));
    m_mainButton->setEnabled(m_list.canUninstall());
}

void UninstallViewController::refButtonAction() {
    if (!m_isScan) {
        // Refresh walks only the shown kind, which makes it a fresh, replacing walk.
        walkKinds({m_list.appsType()});
    }
}

void UninstallViewController::segmentClickAction(int kind) {
    m_list.showKind(kind);
    // Showing another kind clears the sort mark.
    m_model->setSortIndicator(-1, false);
    reloadList();
}

void UninstallViewController::controlTextDidChange(const QString& text) {
    // The clear button shows while there is text or while the field has focus.
    m_closeSearch->setVisible(!text.isEmpty() || m_search->hasFocus());
    m_list.search(UiText::toStd(text));
    reloadList();
}

void UninstallViewController::closeSearchButton() {
    m_search->clear();
    m_search->clearFocus();
    m_closeSearch->hide();
    // Clearing the search shows the current kind in full again.
    m_list.showKind(m_list.appsType());
    reloadList();
}

void UninstallViewController::selectUninstallApp(int row) {
    // Ticks are frozen while a walk runs.
    if (!m_isScan) {
        m_list.toggle(row);
        reloadTicks();
    }
}

void UninstallViewController::selectAllButtonAction() {
    m_list.selectAll();
    reloadTicks();
}

void UninstallViewController::didClickTableColumn(int column) {
    // The header box selects all through selectAllButtonAction, before the scanning check below.
    if (column == UninstallListModel::CheckBox) {
        selectAllButtonAction();
        return;
    }
    // Only the name and size columns sort, and not during a walk.
    if (m_isScan || (column != UninstallListModel::Size && column != UninstallListModel::AppName)) {
        return;
    }
    const bool ascending =
        m_list.sortBy(column == UninstallListModel::Size ? UninstallList::SortColumn::Size
                                                         : UninstallList::SortColumn::Name);
    // sortBy's returned direction becomes the header arrow.
    m_model->setSortIndicator(column, ascending);
    reloadList();
}

void UninstallViewController::wantSize(const UninstallList::Item& item) {
    // Requests queue up; a running batch starts the next one when it ends.
    m_pendingSizes.push_back(item);
    if (!m_sizing) {
        startSizes();
    }
}

void UninstallViewController::startSizes() {
    m_sizing = true;
    // The job reads copies: the list's items stay on this thread.
    std::vector<std::pair<UninstallList::Item, AppItem>> batch;
    // exchange empties the queue, so requests made while this batch runs form the next batch.
    for (const auto& item : std::exchange(m_pendingSizes, {})) {
        // Each pair keeps the shared item to post back, plus a copy that the worker reads.
        batch.emplace_back(item, *item);
    }
    m_sizeJob.start([this, batch](const std::stop_token& stop, const JobRunner::Post& post) {
        // Named apart: a lambda cannot capture a structured binding in every compiler we use.
        for (const auto& pair : batch) {
            // Checked between items, so a stop takes effect after the current measurement.
            if (stop.stop_requested()) {
                return;
            }
            const std::uint64_t bytes = RelatedAppFilesScanner::itemBytes(pair.second);
            // The measured bytes go back to this thread, where sizeFound writes them into the
            // item.
            post([this, item = pair.first, bytes] { sizeFound(item, bytes); });
        }
        // Runs after the batch's size reports and starts a new batch if requests arrived
        // meanwhile.
        post([this] {
            m_sizing = false;
            if (!m_pendingSizes.empty()) {
                startSizes();
            }
        });
    });
}

void UninstallViewController::sizeFound(const UninstallList::Item& item, std::uint64_t bytes) {
    // Stores the raw bytes and the formatted text, then repaints just that row's size cell.
    item->bytes = bytes;
    item->size = CommUti::convertVolSpace(bytes);
    m_model->sizeChanged(item);
}

// CircularIndicator's callback; its flag is not used.
void UninstallViewController::buttonAction(bool /*isScaning*/) {
    uninstallAppButtonAction();
}

void UninstallViewController::uninstallAppButtonAction() {
    if (!m_isScan && m_list.canUninstall()) {
        m_isUninsatllOne = false;
        // Removes the ticked items of the shown kind.
        gatherRelatedFiles(m_list.ticked(m_list.appsType()));
    }
}

void UninstallViewController::oneAppRemove(int row) {
    // Rows outside the shown list, including -1, are ignored.
    if (m_isScan || row < 0 || row >= static_cast<int>(m_list.shown().size())) {
        return;
    }
    m_isUninsatllOne = true;
    // Kept so completeCleanRelatedFiles knows which item this removal was for.
    m_oneItem = m_list.shown()[static_cast<std::size_t>(row)];
    m_model->setTrashRow(row);
    gatherRelatedFiles({m_oneItem});
}

void UninstallViewController::gatherRelatedFiles(const UninstallList::Items& chosen) {
    // An earlier removal still running keeps its job: a second one waits for it to end.
    if (m_removeJob.isRunning() || m_relatedJob.isRunning()) {
        return;
    }
    // The worker reads copies, never the list's items.
    std::vector<AppItem> items;
    std::vector<RelatedAppFilesScanner::Names> names;
    for (const auto& item : chosen) {
        items.push_back(*item);
    }
    // Every item of the shown kind is named here, the chosen ones included; the worker leaves out
    // each item's own pair.
    for (const auto& item : m_list.all(m_list.appsType())) {
        names.push_back(RelatedAppFilesScanner::namesOf(*item));
    }
    // Disabled while gathering; openRelatedWindow sets it again from the list.
    m_mainButton->setEnabled(false);
    m_relatedJob.start([this, items, names](const std::stop_token& stop,
                                            const JobRunner::Post& post) {
        std::vector<RelatedFilesTicks::Entries> lists;
        for (const auto& item : items) {
            if (stop.stop_requested()) {
                return;
            }
            // An item's own names are no sign that an entry is shared.
            std::vector<RelatedAppFilesScanner::Names> others;
            // A pair is left out only when both its name and its id match the item. For an item
            // named "Tool" with id "Tool", the pair {"Tool", "Tool"} is dropped but {"Tool",
            // "Tool2"} is kept.
            std::copy_if(names.begin(), names.end(), std::back_inserter(others),
                         [&item](const auto& other) {
                             return other.name != item.relatedName || other.id != item.bundleID;
                         });
            // One Entries list per chosen item, in the chosen order.
            lists.push_back(RelatedAppFilesScanner::relatedFilesToApplicationAtPath(item, others));
        }
        post([this, lists] { openRelatedWindow(lists); });
    });
}

void UninstallViewController::openRelatedWindow(std::vector<RelatedFilesTicks::Entries> lists) {
    changeSelectAllButtonState();
    if (m_relatedWindow) {
        // The old dialog is deleted from the event loop rather than at once.
        m_relatedWindow->deleteLater();
    }
    // The dialog shares the removal job runner and the privileged removal with this page.
    m_relatedWindow = new RelatedFilesDialog(std::move(lists), this, m_removeJob, m_removal, this);
    // Cancelling the dialog clears the trash mark.
    connect(m_relatedWindow, &QDialog::rejected, this, [this] { m_model->setTrashRow(-1); });
    m_relatedWindow->show();
}

void UninstallViewController::completeCleanRelatedFiles(const std::vector<std::string>& stayed) {
    UninstallList::Items chosen =
        m_isUninsatllOne ? UninstallList::Items{m_oneItem} : m_list.ticked(m_list.appsType());
    // An item its owner refused to remove is still installed: it stays listed and ticked.
    std::erase_if(chosen, [&stayed](const UninstallList::Item& item) {
        // Items are matched by file path against the paths that stayed.
        return std::find(stayed.begin(), stayed.end(), item->filePath) != stayed.end();
    });
    m_list.removeItems(chosen);
    m_oneItem.reset();
    m_model->setTrashRow(-1);
    reloadList();
}

void UninstallViewController::showSample(int kind) {
    // Reports of a walk still running are stale from now on.
    ++m_walk;
    // Asks the walk to stop without waiting; its late reports carry an old walk number.
    m_scanJob.requestStop();
    setScanning(false);
    // All three kinds get samples, so every kind page has rows.
    for (int each = 0; each < UninstallList::kKindCount; ++each) {
        m_list.replace(each, sampleItems(each));
    }
    m_segment->button(kind)->setChecked(true);
    m_list.showKind(kind);
    if (kind == 0) {
        // Ticks the first and fourth applications so the page shows ticked and unticked rows
        // together.
        m_list.toggle(0);
        m_list.toggle(3);
    }
    reloadList();
}

std::vector<ScreenshotPage> UninstallViewController::screenshotPages() {
    std::vector<ScreenshotPage> pages;
    // The kinds' lists, then the related files, the question, the progress and the end.
    pages.reserve(UninstallList::kKindCount + 4);
    const QStringList names = {QStringLiteral("applications"), QStringLiteral("widgets"),
                               QStringLiteral("plugins")};
    for (int kind = 0; kind < UninstallList::kKindCount; ++kind) {
        // Kind pages return no window: the page itself, filled by showSample, is what gets
        // captured.
        pages.push_back({names[kind], [this, kind] {
                             showSample(kind);
                             return std::unique_ptr<QWidget>();
                         }});
    }
    pages.push_back({QStringLiteral("related-files"), [this]() -> std::unique_ptr<QWidget> {
                         // Built without a parent and owned by the returned pointer.
                         auto window = std::make_unique<RelatedFilesDialog>(
                             sampleRelatedFiles(), nullptr, m_removeJob, m_removal);
                         // Expanded so every entry is visible under its item.
                         window->outlineView()->expandAll();
                         return window;
                     }});
    pages.push_back({QStringLiteral("question"), []() -> std::unique_ptr<QWidget> {
                         std::unique_ptr<QWidget> box(
                             RelatedFilesDialog::removalQuestion(sampleAllTicked(), nullptr));
                         return box;
                     }});
    pages.push_back({QStringLiteral("progress"), [] {
                         // At 50, two of the four sample removals are reported.
                         return sampleProgress(50);
                     }});
    pages.push_back({QStringLiteral("end"), [] {
                         // At 100 the window shows its end view with the message.
                         return sampleProgress(100);
                     }});
    return pages;
}

RelatedFilesDialog* UninstallViewController::relatedWindow() const {
    // Null until the first related-files dialog opens.
    return m_relatedWindow;
}
