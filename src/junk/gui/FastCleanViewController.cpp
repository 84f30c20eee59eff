/*
 * Runs the Junk Cleaner screen as a three-state machine (idle, scanning, results) kept in
 * m_indexPage, over four stacked pages and one round button that floats above them. A scan makes a
 * fresh scanner, builds the five category rows and hands the work to m_job; each category's report
 * is posted back to getProgress, and the last one ends the scan. Ticks live in the items'
 * selectState and are read back through FastCleanTicks whenever row images, totals or the round
 * button are refreshed. A clean asks first unless the setting says not to, runs on the job with
 * its own copy of the category list, and posts a RemovalSummary back to finishClean.
 */
#include "junk/gui/FastCleanViewController.h"

#include "common/CommUti.h"
#include "common/PrivilegedRemoval.h"
#include "common/SettingsFile.h"
#include "junk/FastCleanFileNode.h"
#include "junk/FastCleanScanFile.h"
#include "junk/FastCleanTicks.h"
#include "junk/gui/FastCleanDetailView.h"
#include "junk/gui/FastCleanEndView.h"
#include "junk/gui/FastCleanItemsView.h"
#include "junk/gui/FastCleanStartView.h"
#include "junk/gui/FastTypeView.h"
#include "ui/CircularIndicator.h"
#include "ui/ImageCheckBox.h"
#include "ui/ModuleStyle.h"
#include "ui/UiText.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

// Categories are reported by index 0 to 4; the report for index 4 ends the scan, and each report
// moves the progress by 20%.
constexpr int kCategoryCount = 5;

// Values of m_indexPage; they decide what a click on the round button means, not which stacked
// page is shown (Results covers the category list, the items page and the clean itself).
enum Page { Idle = 0, Scanning = 1, Results = 2 };

} // namespace

FastCleanViewController::FastCleanViewController(PrivilegedRemoval& removal,
                                                 JunkClean::Remove removeFile, QWidget* parent)
    : QWidget(parent), m_removal(removal), m_removeFile(std::move(removeFile)) {
    // With no remover given, each item is removed through a FastCleanFileNode over the shared
    // service; the lambda holds removal by reference, so that service must outlive this screen and
    // every clean job it starts.
    if (!m_removeFile) {
        m_removeFile = [&removal](const std::filesystem::path& path,
                                  const RemovalExpectation& found) {
            return FastCleanFileNode(removal).removeFile(path, found);
        };
    }
    resize(ModuleStyle::kModuleAreaWidth, ModuleStyle::kModuleAreaHeight);
    ModuleStyle::usePageColours(*this);
    // The pages come first and the round button after them, raised, so it sits above whichever
    // page is current.
    setupPages();
    setupMainButton();
}

// The job runner asks a running scan or clean to stop and never waits for it.
FastCleanViewController::~FastCleanViewController() = default;

void FastCleanViewController::setupPages() {
    m_pages = new QStackedWidget(this);
    m_pages->setGeometry(0, 0, ModuleStyle::kModuleAreaWidth, ModuleStyle::kModuleAreaHeight);
    m_mainView = new FastCleanStartView(m_pages);
    m_detailView = new FastCleanDetailView(m_pages);
    m_subDetailView = new FastCleanItemsView(m_pages);
    m_cleanEndView = new FastCleanEndView(m_pages);
    for (QWidget* page :
         {static_cast<QWidget*>(m_mainView), static_cast<QWidget*>(m_detailView),
          static_cast<QWidget*>(m_subDetailView), static_cast<QWidget*>(m_cleanEndView)}) {
        m_pages->addWidget(page);
    }
    showPage(m_mainView);
    // Only these two page navigations are wired here; the row buttons reach this object through
    // its FastTypeViewDelegate overrides.
    connect(m_subDetailView, &FastCleanItemsView::backToDetailRequested, this,
            &FastCleanViewController::backToDetailButtonAction);
    connect(m_cleanEndView->backHomeButton(), &QPushButton::clicked, this,
            &FastCleanViewController::backHomeButtonAction);
}

void FastCleanViewController::setupMainButton() {
    m_mainButton = new CircularIndicator(this);
    // Centred under the category rows, which end 104 points above the bottom.
    m_mainButton->move((ModuleStyle::kModuleAreaWidth - m_mainButton->width()) / 2, 528);
    m_mainButton->setDelegate(this);
    m_mainButton->raise();
    // Idle state: caption Scan, no spinner, enabled.
    setMainButton(QStringLiteral("Scan"), false, true);
}

void FastCleanViewController::showPage(QWidget* page) {
    m_pages->setCurrentWidget(page);
}

// Caption, spinner and enabled state are always set together, so each state change leaves the
// button consistent.
void FastCleanViewController::setMainButton(const QString& caption, bool scanning, bool enabled) {
    m_mainButton->setTextStr(caption);
    m_mainButton->setIsScaning(scanning);
    m_mainButton->setEnabled(enabled);
}

// Out-of-range indexes, including every index before the first scan builds rows, give null;
// callers that dereference the result rely on the five rows existing.
FastTypeView* FastCleanViewController::typeView(int index) const {
    const auto& rows = m_detailView->allListViewArr();
    return index >= 0 && index < static_cast<int>(rows.size())
               ? rows[static_cast<std::size_t>(index)]
               : nullptr;
}

// The button's flag is read against the current state: scanning with false stops, idle with true
// scans, results with true asks to clean; every other pairing is ignored.
void FastCleanViewController::buttonAction(bool isScaning) {
    if (m_indexPage == Scanning && !isScaning) {
        stopButtonAction();
    } else if (m_indexPage == Idle && isScaning) {
        beginScanFile();
    } else if (m_indexPage == Results && isScaning) {
        askToClean();
    }
}

void FastCleanViewController::beginScanFile() {
    m_indexPage = Scanning;
    showPage(m_detailView);
    // Progress restarts at zero; each category's report then sets (20 × index + 20) / 100.
    m_mainButton->setPercentage(0.0);
    setMainButton(QStringLiteral("Stop"), true, true);

    // A scanner of its own: an earlier scan job still winding down keeps the one it had.
    m_scanner = std::make_shared<FastCleanScanFile>();
    // The category list is replaced by the new scanner's, so ticks and sizes from an earlier scan
    // or clean no longer show on this screen.
    m_allTypeArr = m_scanner->getAllList();
    // Each row's tag is its index into m_allTypeArr; this object receives the rows' clicks.
    m_detailView->createRows(m_allTypeArr, this);
    // The rows come first in the Tab order, the round button under them last.
    setTabOrder(typeView(kCategoryCount - 1)->detailButton(), m_mainButton);
    resetRowsForScan();
    m_detailView->pathLabel()->clear();
    m_cleanEndView->completedLabel()->hide();
    // The total starts at zero and grows as each category reports its bytes.
    m_totalSize = 0;
    setTotalSizeLabel();
    // The selection line stays empty until scanEnded writes the ticked count.
    m_detailView->setSelection(QString());
    // The job holds its own scanner, and reaches this screen only by posting.
    const auto scanned = std::bind_front(&FastCleanViewController::getProgress, this);
    // The scanner is captured by value, so it outlives a later scan that replaces m_scanner;
    // bind_front fixes each finished index at once, so every posted call carries the category that
    // just reported.
    m_job.start(
        [scanner = m_scanner, scanned](const std::stop_token& stop, const JobRunner::Post& post) {
            scanner->beginScan([&](int index) { post(std::bind_front(scanned, index)); }, stop);
        });
}

void FastCleanViewController::resetRowsForScan() {
    // Nothing of a category may be touched until its scan has reported.
    for (FastTypeView* row : m_detailView->allListViewArr()) {
        // Row tags must lie in 0..size-1 of the new list; the row shows that category's icon,
        // titles and size.
        row->setCategory(*m_allTypeArr[static_cast<std::size_t>(row->tag())]);
        // Only the pictures differ: categories 0 to 2 show ticked, 3 and 4 unticked; no item's
        // selectState is changed here.
        row->setCheckImage(row->tag() < 3 ? QStringLiteral("sel") : QStringLiteral("unsel"));
        // Box disabled and hidden, Details hidden, busy overlay on; getProgress shows the box and
        // scanEnded enables it.
        row->checkBox()->setEnabled(false);
        row->checkBox()->hide();
        row->detailButton()->setEnabled(true);
        row->detailButton()->hide();
        row->setBusy(true);
    }
}

// Indexes outside 0..4 are ignored. For index 2 the progress becomes (40 + 20) / 100 = 0.6, and
// that category's bytes are added to the running total.
void FastCleanViewController::getProgress(int index) {
    if (index < 0 || index >= kCategoryCount) {
        return;
    }
    const JunkTreeNode& category = *m_allTypeArr[static_cast<std::size_t>(index)];
    m_mainButton->setPercentage((20.0 * index + 20.0) / 100.0);
    FastTypeView* row = typeView(index);
    row->setBusy(false);
    row->checkBox()->show();
    row->setSizeString(UiText::fromStd(category.size));
    m_totalSize += static_cast<std::int64_t>(category.bytes);
    setTotalSizeLabel();
    // Only the report for the last category ends the scan, whatever has arrived before it.
    if (index == kCategoryCount - 1) {
        scanEnded();
    }
}

// The button shows Clean but stays disabled until the ticks are read; categories where nothing was
// found keep their box disabled and their Details hidden.
void FastCleanViewController::scanEnded() {
    m_indexPage = Results;
    setMainButton(QStringLiteral("Clean"), false, false);
    for (FastTypeView* row : m_detailView->allListViewArr()) {
        const JunkTreeNode& category = *m_allTypeArr[static_cast<std::size_t>(row->tag())];
        const bool empty = FastCleanTicks::foundNothing(category);
        row->checkBox()->setEnabled(!empty);
        row->detailButton()->setVisible(!empty);
        row->setCheckImage(QLatin1String(FastCleanTicks::rowImage(category)));
    }
    // Clean is enabled only when at least one item came out of the scan ticked.
    m_mainButton->setEnabled(FastCleanTicks::anyTicked(m_allTypeArr));
    showSelection();
}

// A negative total is clamped to 0 before the unsigned conversion, so a total of -5 shows as zero.
void FastCleanViewController::setTotalSizeLabel() {
    m_detailView->setFoundSize(UiText::fromStd(CommUti::convertVolSpace(
        static_cast<std::uint64_t>(std::max<std::int64_t>(m_totalSize, 0)))));
}

// The selection line shows the count and the byte total of the ticked items across all categories.
void FastCleanViewController::showSelection() {
    m_detailView->setSelection(UiText::fromStd(FastCleanTicks::selectionText(
        FastCleanTicks::tickedCount(m_allTypeArr), FastCleanTicks::tickedTotal(m_allTypeArr))));
}

// Out-of-range tags are ignored. A fully ticked category is unticked; any other (none or some
// ticked) is ticked throughout, so with 3 of 7 ticked a click ticks all 7.
void FastCleanViewController::checkBoxButtonAction(int tag) {
    if (tag < 0 || tag >= static_cast<int>(m_allTypeArr.size())) {
        return;
    }
    // Changing ticks hides any "completed" note left from the last clean.
    m_cleanEndView->completedLabel()->hide();
    JunkTreeNode& category = *m_allTypeArr[static_cast<std::size_t>(tag)];
    const int selectState = FastCleanTicks::state(category) == FastCleanTicks::All ? 0 : 1;
    for (const auto& item : category.detailChildren) {
        item->selectState = selectState;
    }
    refreshTicks();
}

// Row pictures, headline total, selection line and the Clean button are all re-read from the
// items' ticks.
void FastCleanViewController::refreshTicks() {
    for (FastTypeView* row : m_detailView->allListViewArr()) {
        row->setCheckImage(QLatin1String(
            FastCleanTicks::rowImage(*m_allTypeArr[static_cast<std::size_t>(row->tag())])));
    }
    // The headline keeps what was found, as the rows do; the ticks have a line of their own.
    m_totalSize = static_cast<std::int64_t>(FastCleanTicks::foundTotal(m_allTypeArr));
    setTotalSizeLabel();
    showSelection();
    // Clean is enabled only while at least one item is ticked.
    m_mainButton->setEnabled(FastCleanTicks::anyTicked(m_allTypeArr));
}

// Out-of-range tags are ignored. Focus is read before the page changes: Details takes Tab focus
// only, so it has focus after a keyboard press but not after a mouse click, and only the keyboard
// case moves focus onto the first item.
void FastCleanViewController::detailButtonAction(int tag) {
    if (tag < 0 || tag >= static_cast<int>(m_allTypeArr.size())) {
        return;
    }
    const bool fromKeyboard = typeView(tag)->detailButton()->hasFocus();
    // The round button floats over every page, so it is hidden while the items page is shown.
    m_mainButton->hide();
    m_subDetailView->showCategory(m_allTypeArr[static_cast<std::size_t>(tag)]);
    showPage(m_subDetailView);
    if (fromKeyboard) {
        m_subDetailView->focusFirstItem();
    }
}

void FastCleanViewController::backToDetailButtonAction() {
    m_mainButton->show();
    showPage(m_detailView);
    // The items page lets go of its category; refreshTicks then picks up any single items ticked
    // or unticked there.
    m_subDetailView->showCategory(nullptr);
    refreshTicks();
}

// The button is disabled so Stop cannot be pressed twice; the job is only asked to stop.
void FastCleanViewController::stopButtonAction() {
    m_mainButton->setEnabled(false);
    m_job.requestStop();
}

// JunkClean::question must give at least one line: the first becomes the main text and the rest,
// one per line, the informative text.
QMessageBox* FastCleanViewController::cleanQuestion(const JunkClean::Categories& categories,
                                                    QWidget* parent) {
    QStringList lines;
    for (const std::string& line : JunkClean::question(categories)) {
        lines.push_back(UiText::fromStd(line));
    }
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Clean Junk Files"),
                                lines.takeFirst(), QMessageBox::NoButton, parent);
    box->setInformativeText(lines.join(QLatin1Char('\n')));
    box->setTextFormat(Qt::PlainText);
    box->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    // Cancel is both default and escape button, so Enter or Esc in the box never deletes.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setCheckBox(new QCheckBox(QStringLiteral("Do not ask again"), box));
    box->setWindowModality(Qt::WindowModal);
    // The box deletes itself on close, and m_question, a QPointer, then reads null.
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

void FastCleanViewController::askToClean() {
    // With the setting stored as true, the clean starts at once with no question.
    if (SettingsFile::boolValue(kCleanWithoutAskingKey)) {
        beginCleanFile();
        return;
    }
    // The round button took the click for a start: it waits for the answer instead. The
    // question holds the window, and the button keeps the focus for after it.
    setMainButton(QStringLiteral("Clean"), false, true);
    m_question = cleanQuestion(m_allTypeArr, window());
    QMessageBox* box = m_question;
    // Only the destructive button counts as yes; a box closed any other way has no destructive
    // role and counts as no.
    connect(box, &QMessageBox::finished, this, [this, box] {
        cleanAnswered(box->buttonRole(box->clickedButton()) == QMessageBox::DestructiveRole,
                      box->checkBox()->isChecked());
    });
    // open() returns at once, so the event loop keeps running and the answer arrives through
    // finished.
    box->open();
}

void FastCleanViewController::cleanAnswered(bool remove, bool dontAskAgain) {
    // On no, nothing changes: the screen stays in Results with Clean enabled, and a ticked "Do not
    // ask again" is not stored.
    if (!remove) {
        return;
    }
    // A settings file that cannot be written (an installed copy) only means asking again.
    if (dontAskAgain) {
        SettingsFile::setValue(kCleanWithoutAskingKey, true);
    }
    beginCleanFile();
}

void FastCleanViewController::beginCleanFile() {
    // The round button shows an ellipsis and is refused until finishClean; m_indexPage stays
    // Results throughout.
    setMainButton(QStringLiteral("…"), false, false);
    m_isCanClick = false;
    m_cleanTotalSize = 0;
    // Back Home is disabled so the end page cannot be left while the clean runs.
    m_cleanEndView->backHomeButton()->setEnabled(false);
    m_detailView->setHeadline(QStringLiteral("Cleaning junk files, please wait…"));
    for (FastTypeView* row : m_detailView->allListViewArr()) {
        row->checkBox()->hide();
        row->checkBox()->setEnabled(false);
        row->detailButton()->setEnabled(false);
        // The busy overlay shows only on rows that have ticked items; if only categories 0 and 2
        // have ticks, only those two rows show it.
        row->setBusy(
            FastCleanTicks::tickedCount(*m_allTypeArr[static_cast<std::size_t>(row->tag())]) > 0);
    }
    // Until the clean reports back only the job touches the item lists.
    const auto finished = std::bind_front(&FastCleanViewController::finishClean, this);
    // The category list and remover are captured by value and the removal service by reference;
    // the rights are freed after cleanTicked returns, whether the clean finished or was stopped.
    m_job.start([categories = m_allTypeArr, remove = m_removeFile, &removal = m_removal,
                 finished](const std::stop_token& stop, const JobRunner::Post& post) {
        const RemovalSummary summary = JunkClean::cleanTicked(categories, remove, stop).summary();
        // Administrator rights last only as long as the clean.
        removal.freeAuthorization();
        // The summary is bound by value into the posted call, so finishClean receives it on this
        // object's thread.
        post(std::bind_front(finished, summary));
    });
}

void FastCleanViewController::finishClean(const RemovalSummary& summary) {
    m_cleanTotalSize = static_cast<std::int64_t>(summary.freedBytes());
    m_cleanEndView->backHomeButton()->setEnabled(true);
    cleanEnd(summary);
    // Clicks are allowed again only after cleanEnd has rebuilt the rows.
    m_isCanClick = true;
}

// Each category's bytes and size text are recomputed from what remains, and the screen goes back
// to Idle with Scan even though the end page is what is shown.
void FastCleanViewController::cleanEnd(const RemovalSummary& summary) {
    for (FastTypeView* row : m_detailView->allListViewArr()) {
        JunkTreeNode& category = *m_allTypeArr[static_cast<std::size_t>(row->tag())];
        category.bytes = JunkClean::exactTotal(category, false);
        category.size = CommUti::convertVolSpace(category.bytes);
        const bool empty = FastCleanTicks::foundNothing(category);
        row->detailButton()->setEnabled(true);
        row->detailButton()->setVisible(!empty);
        row->setSizeString(UiText::fromStd(category.size));
        row->checkBox()->setEnabled(!empty);
        // Items that could not be removed are still ticked; the box says so when it shows.
        row->setCheckImage(QLatin1String(FastCleanTicks::rowImage(category)));
        // Boxes stay hidden on the end page; showResultsAgain shows them again.
        row->checkBox()->hide();
        row->setBusy(false);
    }
    m_totalSize = 0;
    m_indexPage = Idle;
    setMainButton(QStringLiteral("Scan"), false, true);
    showCleanResult(summary);
}

void FastCleanViewController::showCleanResult(const RemovalSummary& summary) {
    m_cleanEndView->showSummary(summary);
    m_cleanEndView->completedLabel()->show();
    showPage(m_cleanEndView);
}

// Anything still ticked after a clean (items that stayed) brings back the category list; otherwise
// the screen returns to the start page, idle.
void FastCleanViewController::backHomeButtonAction() {
    m_cleanEndView->completedLabel()->hide();
    if (FastCleanTicks::anyTicked(m_allTypeArr)) {
        showResultsAgain();
        return;
    }
    m_indexPage = Idle;
    showPage(m_mainView);
    setMainButton(QStringLiteral("Scan"), false, true);
}

// m_indexPage goes back to Results, so the round button means Clean again; refreshTicks then
// recomputes the totals and the button.
void FastCleanViewController::showResultsAgain() {
    // What the clean left is offered as the scan's results were: ticked, ready to try again.
    m_indexPage = Results;
    showPage(m_detailView);
    setMainButton(QStringLiteral("Clean"), false, true);
    for (FastTypeView* row : m_detailView->allListViewArr()) {
        row->checkBox()->show();
    }
    refreshTicks();
}

void FastCleanViewController::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter works only while the round button is visible and enabled: never on the items page,
    // where it is hidden, and never during a clean, where it is disabled.
    if (enter && m_mainButton->isVisible() && m_mainButton->isEnabled()) {
        m_mainButton->click();
    } else if (key != Qt::Key_Escape || !goBack()) {
        QWidget::keyPressEvent(event);
    }
}

bool FastCleanViewController::goBack() {
    if (m_pages->currentWidget() == m_subDetailView) {
        // The category's position is found before backToDetailButtonAction, because that call
        // clears the items page's category; the shown category must be in m_allTypeArr.
        const auto row =
            std::find(m_allTypeArr.begin(), m_allTypeArr.end(), m_subDetailView->selectTreeNode());
        backToDetailButtonAction();
        typeView(static_cast<int>(row - m_allTypeArr.begin()))
            ->detailButton()
            ->setFocus(Qt::TabFocusReason);
    } else if (m_pages->currentWidget() == m_cleanEndView &&
               m_cleanEndView->backHomeButton()->isEnabled()) {
        backHomeButtonAction();
        m_mainButton->setFocus(Qt::TabFocusReason);
    } else if (m_indexPage == Scanning && m_mainButton->isEnabled()) {
        m_mainButton->click();
    } else {
        return false;
    }
    return true;
}

std::vector<ScreenshotPage> FastCleanViewController::screenshotPages() {
    // Puts this screen's end page up with a sample partial clean: 1,284,500,000 bytes freed and
    // two items of 2,400,000 and 310,000,000 bytes left behind; it returns no widget of its own.
    const auto failedClean = [this]() -> std::unique_ptr<QWidget> {
        RemovalSummary sample;
        sample.addFreed(1'284'500'000);
        sample.addStayed("/home/you/.cache/thumbnails/large: Permission denied", 2'400'000);
        sample.addStayed("/home/you/.local/share/Trash/files/holiday.mov: Device or resource busy",
                         310'000'000);
        showCleanResult(sample);
        return nullptr;
    };
    // A lone category of seven items totalling 321,900,000 bytes; with a null parent, the returned
    // unique_ptr owns the question box.
    const auto question = []() -> std::unique_ptr<QWidget> {
        auto category = std::make_shared<JunkTreeNode>();
        for (const auto& [name, bytes] :
             std::initializer_list<std::pair<const char*, int>>{{"thumbnails", 2'400'000},
                                                                {"mesa_shader_cache", 7'300'000},
                                                                {"holiday.mov", 310'000'000},
                                                                {"fontconfig", 820'000},
                                                                {"pip", 1'250'000},
                                                                {"syslog.1", 90'000},
                                                                {"dpkg.log.2.gz", 40'000}}) {
            auto item = std::make_shared<JunkTreeNode>();
            item->title = name;
            item->bytes = static_cast<std::uint64_t>(bytes);
            category->detailChildren.push_back(std::move(item));
        }
        return std::unique_ptr<QWidget>(cleanQuestion({category}, nullptr));
    };
    return {{QStringLiteral("clean-failed"), failedClean},
            {QStringLiteral("clean-question"), question}};
}
