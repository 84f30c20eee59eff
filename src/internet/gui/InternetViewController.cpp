/*
 * Runs the Internet Cleaner screen. A stack holds a start page, a loading page and a lists page,
 * and a round main button scans from the start page and cleans from the lists page. Both jobs
 * first offer to close running browsers: all installed ones before a scan, ticked ones before a
 * clean. The work then runs on m_runner's worker thread and is posted back to showBrowsers or
 * showCleanEnd. m_browserArr feeds both lists: the left one shows browsers, the right one the
 * categories of m_broSelectIndex. Each tick change goes through BrowserTicks and refills both
 * tables.
 */
#include "internet/gui/InternetViewController.h"

#include "common/PrivilegedRemoval.h"
#include "common/RemovalSummary.h"
#include "internet/BrowserCatalogue.h"
#include "internet/BrowserSearch.h"
#include "internet/BrowserTicks.h"
#include "internet/InternetClean.h"
#include "internet/RunningBrowsers.h"
#include "internet/gui/CloseBrowsersDialog.h"
#include "internet/gui/InternetCleanEndDialog.h"
#include "internet/gui/ProtectedDataDialog.h"
#include "ui/CheckImageDelegate.h"
#include "ui/CircularIndicator.h"
#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"

#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

namespace {

// The values kept in m_indePage. The loading page is shown without changing it, so a scan in
// progress still counts as Start. These are not stack indexes, since the lists page is the stack's
// third widget.
enum Page { Start = 0, Lists = 1 };
// How long a closed browser gets to write its last state and let go of its files.
constexpr std::chrono::seconds kExitWait{5};
// The ring stops here while a job runs. At one step per 100 ms tick it reaches 0.95 after 9.5 s
// and waits there until the job posts back.
constexpr int kRingLimit = 95;

QIcon browserIcon(const std::string& name) {
    const QIcon themed = QIcon::fromTheme(QString::fromStdString(name));
    // The theme's icon when it has one by that name, else the generic internet image at 32×32.
    return themed.isNull() ? QIcon(ImageStore::pixmap(QStringLiteral("ic_internet"), {32, 32}))
                           : themed;
}

// Where the drawn box sits in its cell.
constexpr int kTickLeft = 12;

QTableWidgetItem* cell(const QString& text, const QIcon& icon = {}) {
    auto* item = new QTableWidgetItem(icon, text);
    // Leaving out ItemIsEditable keeps text cells selectable but never editable.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A tick cell that screen readers read as "NAME: ticked", with its checked state.
QTableWidgetItem* tickCell(const BrowserRow& row) {
    // Indexed by isSelect. Any value other than 1 or 2 maps to index 0, so the lookup never leaves
    // the array. A half tick reads as "ticked" to a screen reader.
    static const Qt::CheckState kStates[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    const int state = row.isSelect == 1 || row.isSelect == 2 ? row.isSelect : 0;
    auto* tick = cell({});
    tick->setFlags(tick->flags() | Qt::ItemIsUserCheckable);
    tick->setData(Qt::CheckStateRole, kStates[state]);
    tick->setData(Qt::AccessibleTextRole,
                  QStringLiteral("%1: %2").arg(QString::fromStdString(row.name),
                                               row.isSelect == 0 ? QStringLiteral("unticked")
                                                                 : QStringLiteral("ticked")));
    return tick;
}

QTableWidget* makeTable(QWidget* parent, const QList<int>& widths) {
    // The number of widths sets the number of columns, and each width sizes its column.
    auto* table = new QTableWidget(0, static_cast<int>(widths.size()), parent);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setIconSize({32, 32});
    table->setFont(ModuleStyle::lightFont(13));
    table->verticalHeader()->setDefaultSectionSize(44);
    table->setTextElideMode(Qt::ElideRight);
    table->setStyleSheet(
        QStringLiteral("QTableWidget { background: rgb(42,48,56); color: white; border: none; }"
                       "QTableWidget:focus { border: 1px solid rgb(57,184,251); }"
                       "QTableWidget::item:selected { background: rgb(62,74,90); }"));
    for (int column = 0; column < widths.size(); ++column) {
        table->setColumnWidth(column, widths[column]);
    }
    // Column 0 draws its box from CheckStateRole, kTickLeft pixels in, through the delegate that
    // the table owns.
    table->setItemDelegateForColumn(0,
                                    new CheckImageDelegate(Qt::CheckStateRole, kTickLeft, table));
    return table;
}

} // namespace

InternetViewController::InternetViewController(PrivilegedRemoval& removal, QWidget* parent)
    : QWidget(parent), m_removal(removal) {
    // Captures removal by reference, so the PrivilegedRemoval must outlive every job that copies
    // m_remove.
    m_remove = [&removal](const std::filesystem::path& path, const RemovalExpectation& found) {
        return removal.removePath(path, found);
    };
    resize(ModuleStyle::kModuleAreaWidth, ModuleStyle::kModuleAreaHeight);
    ModuleStyle::usePageColours(*this);
    setupPages();
    m_aTimer = new QTimer(this);
    m_aTimer->setInterval(100);
    // Each tick moves the ring one percent, capped at kRingLimit. initTimer starts it and
    // stopTimer stops it.
    connect(m_aTimer, &QTimer::timeout, this, [this] {
        m_proValue = std::min(m_proValue + 1, kRingLimit);
        m_mainButton->setPercentage(m_proValue / 100.0);
    });
}

InternetViewController::~InternetViewController() = default;

// Pages are switched with setCurrentWidget, never by index. The main button sits below the 500-px
// stack and sends its clicks to buttonAction through the delegate.
void InternetViewController::setupPages() {
    m_pages = new QStackedWidget(this);
    m_pages->setGeometry(0, 0, ModuleStyle::kModuleAreaWidth, 500);
    m_scanNodeView = new QWidget(m_pages);
    ModuleStyle::addIntroduction(*m_scanNodeView, QStringLiteral("Internet Cleaner"),
                                 QStringLiteral("Clear the history, sessions, caches and cookies "
                                                "your browsers keep, and nothing else."),
                                 150);
    m_loadBgView = new QWidget(m_pages);
    auto* loading = new QLabel(QStringLiteral("Looking for browsers…"), m_loadBgView);
    loading->setGeometry(0, 220, ModuleStyle::kModuleAreaWidth, 30);
    loading->setAlignment(Qt::AlignCenter);
    loading->setFont(ModuleStyle::lightFont(16));
    ModuleStyle::setTextColor(*loading, ModuleStyle::secondaryText());
    m_listsView = makeListsPage();
    for (QWidget* page : {m_scanNodeView, m_loadBgView, m_listsView}) {
        m_pages->addWidget(page);
    }
    m_mainButton = new CircularIndicator(this);
    m_mainButton->setGeometry((ModuleStyle::kModuleAreaWidth - 80) / 2, 515, 80, 80);
    m_mainButton->setNotScan(true);
    m_mainButton->setTextStr(QStringLiteral("Scan"));
    m_mainButton->setDelegate(this);
}

QWidget* InternetViewController::makeListsPage() {
    auto* page = new QWidget(m_pages);
    m_backHomeButton = ModuleStyle::backButton(page);
    m_backHomeButton->move(20, 16);
    connect(m_backHomeButton, &QPushButton::clicked, this,
            &InternetViewController::backHomeButtonAction);
    m_iconImageView = new QLabel(page);
    m_iconImageView->setGeometry(290, 12, 32, 32);
    m_nameLabel = new QLabel(page);
    m_nameLabel->setGeometry(330, 12, 400, 32);
    m_nameLabel->setFont(ModuleStyle::font(18));
    ModuleStyle::setTextColor(*m_nameLabel, ModuleStyle::text());
    // The left table has a tick column and a name column; the right one adds a size column.
    m_leftTableView = makeTable(page, {36, 200});
    m_leftTableView->setGeometry(20, 60, 240, 430);
    m_leftTableView->setAccessibleName(QStringLiteral("Browsers"));
    m_rightTableView = makeTable(page, {36, 340, 190});
    m_rightTableView->setGeometry(280, 60, 570, 430);
    m_rightTableView->setAccessibleName(QStringLiteral("Browser data"));
    // The filter catches Space on either table so it toggles the current row's tick.
    m_leftTableView->installEventFilter(this);
    m_rightTableView->installEventFilter(this);
    // Moving the current cell with keys or the mouse shows that browser's categories; only the new
    // row is used.
    connect(m_leftTableView, &QTableWidget::currentCellChanged, this,
            [this](int row) { selectBrowserRow(row); });
    // A click in the tick column toggles the browser; a click elsewhere only shows its categories.
    connect(m_leftTableView, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0) {
            selectBrowser(true, row);
        } else {
            selectBrowserRow(row);
        }
    });
    // On the right, only a click in the tick column acts; other clicks just select the row.
    connect(m_rightTableView, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0) {
            selectBrowser(false, row);
        }
    });
    return page;
}

void InternetViewController::keyPressEvent(QKeyEvent* event) {
    // Escape goes back only from the lists page and never while a clean or its close prompt is
    // running.
    if (event->key() == Qt::Key_Escape && m_indePage == Lists && m_isCanClick) {
        backHomeButtonAction();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter always presses the main button, so it scans or cleans depending on the page.
        m_mainButton->click();
    } else {
        QWidget::keyPressEvent(event);
    }
}

bool InternetViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        const bool browsers = watched == m_leftTableView;
        selectBrowser(browsers, (browsers ? m_leftTableView : m_rightTableView)->currentRow());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InternetViewController::buttonAction(bool) {
    if (m_indePage == Start) {
        // From the start page the button scans; from the lists page it cleans.
        checkOpenBrowser();
    } else {
        cleanButtonAction();
    }
}

void InternetViewController::closeBrowserButtonAction() {
    // Set during the close dialog's exec and read by closeRunning once exec returns.
    m_isClose = true;
}

bool InternetViewController::closeRunning(bool tickedOnly, std::vector<int>& ended) {
    BrowserRows browsers = m_browserArr;
    // Before a scan, m_browserArr is empty or stale, so the installed browsers are matched
    // instead. If the catalogue fails to load, m_browserArr is used as it stands.
    if (!tickedOnly) {
        if (const auto catalogue = BrowserCatalogue::load()) {
            browsers = BrowserSearch::installedBrowsers(*catalogue);
        }
    }
    const auto running =
        RunningBrowsers::collect(browsers, RunningApplications::processes(), tickedOnly);
    if (running.empty()) {
        // Nothing running: go ahead at once, and ended stays empty.
        return true;
    }
    // Cleared before every prompt so an earlier Close cannot count for this one. Cancel or the
    // window's own close leave it false.
    m_isClose = false;
    // The dialog is built once and reused for every prompt.
    if (m_closeBroWC == nullptr) {
        m_closeBroWC = new CloseBrowsersDialog(this);
        m_closeBroWC->setDelegate(this);
    }
    m_closeBroWC->changeNodeLabelWithStr(QString::fromStdString(running.message()));
    m_closeBroWC->exec();
    if (!m_isClose) {
        return false;
    }
    // The kill result is not checked. The pids go into ended so the job waits for them before it
    // touches any file.
    RunningBrowsers::doAction(running.pids);
    ended = running.pids;
    return true;
}

void InternetViewController::checkOpenBrowser() {
    std::vector<int> ended;
    // Cancel in the close prompt leaves the start page as it was.
    if (closeRunning(false, ended)) {
        getBrowserArr(ended);
    }
}

void InternetViewController::getBrowserArr(const std::vector<int>& ended) {
    initTimer();
    m_pages->setCurrentWidget(m_loadBgView);
    m_mainButton->setIsEnd(false);
    // Cleared before the job starts, so the lists cannot show old rows while the scan runs.
    m_browserArr.clear();
    // The job reaches this screen only by posting; the rows pass to it whole.
    const auto found = std::bind_front(&InternetViewController::showBrowsers, this);
    // ended and found are copied into the job, so nothing on the stack is read after this returns.
    // The wait's result is not checked: the scan proceeds after at most kExitWait either way. A
    // catalogue that fails to load gives no rows, and the screen then shows "No browser found".
    m_runner.start([ended, found](const std::stop_token& stop, const JobRunner::Post& post) {
        RunningBrowsers::waitForExit(ended, kExitWait, stop);
        const auto catalogue = BrowserCatalogue::load();
        BrowserRows rows =
            catalogue ? BrowserSearch::getBrowserArr(*catalogue, stop) : BrowserRows{};
        post(std::bind_front(found, rows));
    });
}

void InternetViewController::showBrowsers(BrowserRows rows) {
    // Runs on the GUI thread as the posted call, so only then does m_browserArr change.
    m_browserArr = std::move(rows);
    stopTimer();
    m_indePage = Lists;
    m_pages->setCurrentWidget(m_listsView);
    m_mainButton->setTextStr(QStringLiteral("Clean"));
    m_mainButton->setIsScaning(false);
    // Every scan starts with the first browser shown, or with nothing when no browser was found.
    m_broSelectIndex = 0;
    reloadLists();
    if (!m_browserArr.empty()) {
        m_leftTableView->selectRow(0);
    }
    m_rightTableView->clearSelection();
    changeDetail();
    changeCleanButtonState();
    // Emitted after the lists and the button are up to date.
    emit searchFinished();
}

void InternetViewController::cleanButtonAction() {
    // Blocks Escape from the moment the close prompt opens. It is restored here on Cancel, or in
    // showCleanEnd after a clean.
    m_isCanClick = false;
    std::vector<int> ended;
    if (closeRunning(true, ended)) {
        cleanBrowserFiles(ended);
    } else {
        m_isCanClick = true;
    }
}

void InternetViewController::cleanBrowserFiles(const std::vector<int>& ended) {
    initTimer();
    m_mainButton->setIsScaning(true);
    m_mainButton->setIsEnd(false);
    // The tables are disabled because the job's row copy shares its rows with m_browserArr, so no
    // tick may change while the clean writes them.
    m_leftTableView->setEnabled(false);
    m_rightTableView->setEnabled(false);
    m_backHomeButton->setEnabled(false);
    const auto finished = std::bind_front(&InternetViewController::showCleanEnd, this);
    // removal is held by reference and must outlive the job. onProtected collects the names of
    // protected Safari rows for the end of the clean.
    m_runner.start([rows = m_browserArr, remove = m_remove, ended, &removal = m_removal,
                    finished](const std::stop_token& stop, const JobRunner::Post& post) {
        RemovalSummary summary;
        std::vector<std::string> protectedBrowsers;
        const auto onProtected = [&](const BrowserRow& browser) {
            protectedBrowsers.push_back(browser.name);
        };
        // The clean runs only if every ended process is gone within kExitWait. Otherwise the
        // summary gets one reason that stayed, with no bytes and no file touched.
        if (RunningBrowsers::waitForExit(ended, kExitWait, stop)) {
            summary = InternetClean::cleanBrowserFiles(rows, remove, onProtected, stop);
        } else {
            summary.addStayed("The browsers did not close, so nothing was cleaned. Close them and "
                              "press Clean again.",
                              0);
        }
        // Administrator rights last only as long as the clean.
        removal.freeAuthorization();
        // freeAuthorization runs on both paths before the result is posted.
        post(std::bind_front(finished, summary, protectedBrowsers));
    });
}

void InternetViewController::showCleanEnd(const RemovalSummary& summary,
                                          const std::vector<std::string>& protectedBrowsers) {
    stopTimer();
    m_mainButton->setIsScaning(false);
    m_leftTableView->setEnabled(true);
    m_rightTableView->setEnabled(true);
    m_backHomeButton->setEnabled(true);
    // Refilling shows the ticks and sizes the clean left behind.
    reloadLists();
    changeCleanButtonState();
    m_isCanClick = true;
    emit cleanFinished();
    // Each protected browser gets its own modal warning before the summary. activateWindow brings
    // the screen back to the front after each one.
    for (const std::string& browser : protectedBrowsers) {
        ProtectedDataDialog(QString::fromStdString(browser), this).exec();
        activateWindow();
    }
    showEndDialog(summary);
}

void InternetViewController::showEndDialog(const RemovalSummary& summary) {
    // Built once, then refilled for every clean.
    if (m_closeEndWC == nullptr) {
        m_closeEndWC = new InternetCleanEndDialog(this);
    }
    m_closeEndWC->showSummary(summary);
    m_closeEndWC->exec();
}

void InternetViewController::backHomeButtonAction() {
    // m_browserArr is kept; the next scan clears it.
    m_indePage = Start;
    m_pages->setCurrentWidget(m_scanNodeView);
    m_mainButton->setIsEnd(true);
    m_mainButton->setTextStr(QStringLiteral("Scan"));
    m_mainButton->setIsScaning(false);
    m_mainButton->setPercentage(0);
}

void InternetViewController::selectBrowser(bool browserList, int row) {
    // Negative rows come from Space with no current row.
    if (row < 0) {
        return;
    }
    if (browserList) {
        if (row >= static_cast<int>(m_browserArr.size())) {
            return;
        }
        // A browser toggle passes the new tick to all its categories.
        BrowserTicks::toggle(*m_browserArr[static_cast<std::size_t>(row)]);
    } else {
        // Categories always belong to the browser shown on the right, m_broSelectIndex.
        if (m_broSelectIndex >= static_cast<int>(m_browserArr.size())) {
            return;
        }
        const auto& categories = m_browserArr[static_cast<std::size_t>(m_broSelectIndex)]->chrArr;
        if (row >= static_cast<int>(categories.size())) {
            return;
        }
        // A category toggle recomputes its browser's full, half or empty tick.
        BrowserTicks::toggle(*categories[static_cast<std::size_t>(row)]);
    }
    // Both lists are rebuilt, so the left list reflects a category change at once.
    reloadLists();
    changeCleanButtonState();
}

void InternetViewController::selectBrowserRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_browserArr.size())) {
        return;
    }
    // The ticks stay as they are; only the right list and the heading change.
    m_broSelectIndex = row;
    reloadLists();
    changeDetail();
}

void InternetViewController::reloadLists() {
    // Refilling the list must not count as the user moving to another browser.
    const QSignalBlocker blocker(m_leftTableView);
    // Every item is rebuilt on each call, so the cells always match the rows.
    m_leftTableView->setRowCount(static_cast<int>(m_browserArr.size()));
    for (int row = 0; row < static_cast<int>(m_browserArr.size()); ++row) {
        const BrowserRow& browser = *m_browserArr[static_cast<std::size_t>(row)];
        m_leftTableView->setItem(row, 0, tickCell(browser));
        QString name = QString::fromStdString(browser.name);
        // Example: a snap row reads "Chromium (snap)". A native row shows the name alone.
        if (browser.install != "native") {
            name += QStringLiteral(" (%1)").arg(QString::fromStdString(browser.install));
        }
        m_leftTableView->setItem(row, 1, cell(name, browserIcon(browser.iconName)));
    }
    const BrowserRows* categories = nullptr;
    // With no browsers, index 0 is out of range, so the right list ends up empty.
    if (m_broSelectIndex < static_cast<int>(m_browserArr.size())) {
        categories = &m_browserArr[static_cast<std::size_t>(m_broSelectIndex)]->chrArr;
        // Made under the signal blocker, so it does not call selectBrowserRow again.
        m_leftTableView->selectRow(m_broSelectIndex);
    }
    m_rightTableView->setRowCount(categories != nullptr ? static_cast<int>(categories->size()) : 0);
    for (int row = 0; categories != nullptr && row < static_cast<int>(categories->size()); ++row) {
        const BrowserRow& category = *(*categories)[static_cast<std::size_t>(row)];
        m_rightTableView->setItem(row, 0, tickCell(category));
        const QPixmap icon =
            ImageStore::pixmap(QString::fromStdString(category.iconName), {32, 32});
        // The second line says what the clean takes where the name alone would mislead.
        QString name = QString::fromStdString(category.name);
        if (const std::string subtitle = BrowserCatalogue::subtitle(category.name);
            !subtitle.empty()) {
            name += QLatin1Char('\n') + QString::fromStdString(subtitle);
        }
        m_rightTableView->setItem(row, 1, cell(name, QIcon(icon)));
        // The size text is shown as the row holds it.
        m_rightTableView->setItem(row, 2, cell(QString::fromStdString(category.size)));
    }
}

void InternetViewController::changeDetail() {
    if (m_broSelectIndex >= static_cast<int>(m_browserArr.size())) {
        // An empty name is shown only when browsers exist but the index is out of range.
        m_nameLabel->setText(m_browserArr.empty() ? QStringLiteral("No browser found") : QString());
        m_iconImageView->clear();
        return;
    }
    const BrowserRow& browser = *m_browserArr[static_cast<std::size_t>(m_broSelectIndex)];
    m_nameLabel->setText(QString::fromStdString(browser.name));
    m_iconImageView->setPixmap(browserIcon(browser.iconName).pixmap(32, 32));
}

void InternetViewController::changeCleanButtonState() {
    // The button's end state follows whether any browser has a full or half tick.
    m_mainButton->setIsEnd(BrowserTicks::anyTicked(m_browserArr));
}

void InternetViewController::initTimer() {
    // Each job's ring starts from 0.
    m_proValue = 0;
    m_mainButton->setPercentage(0);
    m_aTimer->start();
}

void InternetViewController::stopTimer() {
    m_aTimer->stop();
}

namespace {

// Sample rows for the screenshot pages; they name no file.
BrowserRows sampleBrowsers() {
    const std::vector<std::pair<std::string, std::string>> browsers = {
        {"Google Chrome", "native"}, {"Firefox", "native"}, {"Chromium", "snap"}};
    const std::vector<std::pair<std::string, std::string>> categories = {
        {"Browsing History", "1204 items (412.80 KB)"},
        {"Download History", "37 items (9.61 KB)"},
        {"Save Password", "1 item (46 bytes)"},
        {"Session", "2 items (1.50 KB)"},
        {"Cookies", "1 item (524.29 KB)"},
        {"Caches", "0 items"}};
    BrowserRows rows;
    for (const auto& [name, install] : browsers) {
        auto browser = std::make_shared<BrowserRow>();
        browser->name = name;
        browser->key = name;
        browser->install = install;
        browser->isSelect = 1;
        for (const auto& [category, size] : categories) {
            auto row = std::make_shared<BrowserRow>();
            row->parObj = browser.get();
            row->name = category;
            row->size = size;
            row->iconName = BrowserCatalogue::iconName(category);
            row->isSelect = BrowserCatalogue::categoryTickedAtFirst(category) ? 1 : 0;
            browser->chrArr.push_back(row);
        }
        browser->isSelect = BrowserTicks::stateOf(*browser);
        rows.push_back(browser);
    }
    return rows;
}

} // namespace

std::vector<ScreenshotPage> InternetViewController::screenshotPages() {
    // Returns a null widget, so this page is the screen itself, filled with sample rows.
    const auto lists = [this] {
        showBrowsers(sampleBrowsers());
        return std::unique_ptr<QWidget>();
    };
    return {
        {QStringLiteral("lists"), lists},
        {QStringLiteral("close-browsers"),
         [this, lists] {
             // Shows the sample lists behind the dialog. The pids 1 and 2 only fill the struct;
             // the message is built from the names alone.
             lists();
             auto dialog = std::make_unique<CloseBrowsersDialog>();
             dialog->changeNodeLabelWithStr(QString::fromStdString(
                 RunningBrowsers::Found{{"Google Chrome", "Firefox ESR"}, {1, 2}}.message()));
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {QStringLiteral("protected-data"),
         [] {
             return std::make_unique<ProtectedDataDialog>(QStringLiteral("Safari"));
         }},
        {QStringLiteral("clean-completed"),
         [] {
             RemovalSummary summary;
             summary.addFreed(86'640'000);
             auto dialog = std::make_unique<InternetCleanEndDialog>();
             dialog->showSummary(summary);
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {QStringLiteral("clean-incomplete"),
         [] {
             RemovalSummary summary;
             summary.addFreed(1'500);
             summary.addStayed("/home/user/.config/google-chrome/Default/History: the database "
                               "is busy, damaged or not a browser's",
                               0);
             auto dialog = std::make_unique<InternetCleanEndDialog>();
             dialog->showSummary(summary);
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
    };
}
