/*
 * Shows the running applications with their CPU, memory and elapsed time, ticks the ones to close
 * and closes them. Every kCheckIntervalMs the timer reads the system load into the header labels
 * and gathers a fresh snapshot on a background job; the job posts it back and only the newest look
 * is applied. m_list is shared by reference with the model, so each change to it is followed by
 * changeSelectAllButton, which updates the header box, the Close button and the view. Closing asks
 * first, then takes the ticked rows out and quits their processes on another job.
 */
#include "memory/gui/TaskManagerViewController.h"

#include "common/RemovalSummary.h"
#include "memory/gui/TaskManagerModel.h"
#include "platform/desktop/DesktopCatalogue.h"
#include "ui/CheckImageDelegate.h"
#include "ui/CircularIndicator.h"
#include "ui/ImageCheckBox.h"
#include "ui/ModuleStyle.h"
#include "ui/QuestionDialog.h"
#include "ui/UiText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kLeft = 30;
constexpr int kWidth = ModuleStyle::kModuleAreaWidth - 2 * kLeft;
constexpr int kTableTop = 70;
constexpr int kTableHeight = 430;
constexpr int kHeaderHeight = 40;
constexpr int kRowHeight = 40;
constexpr int kBoxLeft = 40;
// The timer fires every five seconds.
constexpr int kCheckIntervalMs = 5000;

// Makes a caption label and a figure label beside it; both belong to the parent, and only the
// figure is returned for later updates.
QLabel* figureLabel(const QString& caption, int left, QWidget* parent) {
    auto* title = new QLabel(caption, parent);
    title->setGeometry(left, 24, 70, 26);
    title->setFont(ModuleStyle::font(14));
    ModuleStyle::setTextColor(*title, ModuleStyle::secondaryText());
    auto* figure = new QLabel(QStringLiteral("--"), parent);
    figure->setGeometry(left + 70, 20, 100, 32);
    figure->setFont(ModuleStyle::font(22));
    ModuleStyle::setTextColor(*figure, ModuleStyle::text());
    return figure;
}

struct SampleApp {
    const char* name;
    const char* icon;
    // Resident memory is in MiB here and is turned into bytes when the sample is built.
    unsigned long long cpuPerMille, residentMiB, virtualKiB, elapsed;
};

constexpr SampleApp kSampleApps[] = {
    {"Firefox", "firefox", 184, 612, 11534336, 7421},
    {"Files", "org.gnome.Nautilus", 3, 96, 1843200, 26533},
    {"LibreOffice Writer", "libreoffice-writer", 21, 243, 4194304, 1210},
    {"Terminal", "org.gnome.Terminal", 7, 58, 716800, 93784},
};

} // namespace

TaskManagerViewController::TaskManagerViewController(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TaskManagerViewController"));
    resize(ModuleStyle::kModuleAreaWidth, ModuleStyle::kModuleAreaHeight);
    ModuleStyle::usePageColours(*this);
    // The header and table must exist first: the tab order and changeSelectAllButton below use
    // their buttons and model.
    setupHeader();
    setupTable();
    m_mainButton = new CircularIndicator(this);
    m_mainButton->move((ModuleStyle::kModuleAreaWidth - m_mainButton->width()) / 2, 520);
    m_mainButton->setNotScan(true);
    m_mainButton->setTextStr(QStringLiteral("Close"));
    m_mainButton->setDelegate(this);
    m_mainButton->setAccessibleName(QStringLiteral("Close the ticked applications"));
    setTabOrder(m_refButton, m_selectAllButton);
    setTabOrder(m_selectAllButton, m_listTableView);
    setTabOrder(m_listTableView, m_mainButton);
    // Sets the header box and leaves Close disabled while nothing is ticked.
    changeSelectAllButton();

    // Read once; each CPU job carries this count with it.
    m_cpuCount = m_cpuMonitor->getNumCPUs();
    // The first look is forced, so the list is filled even though it starts empty.
    getAllProcess();
    m_timer = new QTimer(this);
    m_timer->setInterval(kCheckIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &TaskManagerViewController::changeCpuAndMemory);
    m_timer->start();
}

// The job runners ask running work to stop and never wait for it.
TaskManagerViewController::~TaskManagerViewController() = default;

void TaskManagerViewController::setupHeader() {
    m_cpuLabel = figureLabel(QStringLiteral("CPU"), kLeft, this);
    m_memoryLabel = figureLabel(QStringLiteral("Memory"), kLeft + 200, this);
    m_refButton = new QPushButton(QStringLiteral("Refresh"), this);
    m_refButton->setGeometry(kLeft + kWidth - 100, 22, 100, 28);
    m_refButton->setIcon(ModuleStyle::fixedIcon(QStringLiteral("ic_refresh"), {18, 18}));
    m_refButton->setIconSize({18, 18});
    m_refButton->setFont(ModuleStyle::font(13));
    m_refButton->setCursor(Qt::PointingHandCursor);
    m_refButton->setFocusPolicy(Qt::TabFocus);
    m_refButton->setStyleSheet(ModuleStyle::flatButtonSheet() +
                               QStringLiteral("QPushButton { color: white; }"));
    // A click clears the list and gathers again from scratch.
    connect(m_refButton, &QPushButton::clicked, this, &TaskManagerViewController::refButtonAction);
}

void TaskManagerViewController::setupTable() {
    // The model reads m_list directly, so m_list must outlive it; both belong to this screen.
    m_model = new TaskManagerModel(m_list, this);
    m_listTableView = new QTableView(this);
    m_listTableView->setGeometry(kLeft, kTableTop, kWidth, kTableHeight);
    m_listTableView->setModel(m_model);
    m_listTableView->setItemDelegateForColumn(
        TaskManagerModel::ChcekBox,
        new CheckImageDelegate(Qt::CheckStateRole, kBoxLeft, m_listTableView));
    ModuleStyle::setupListTable(*m_listTableView, kRowHeight, kHeaderHeight);
    m_listTableView->setIconSize({TaskManagerModel::kIconSide, TaskManagerModel::kIconSide});
    m_listTableView->setAccessibleName(QStringLiteral("Running applications"));
    // Keys reaching the table go through eventFilter first.
    m_listTableView->installEventFilter(this);
    QHeaderView* header = m_listTableView->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(TaskManagerModel::Name, QHeaderView::Stretch);
    header->resizeSection(TaskManagerModel::ChcekBox, 96);
    header->resizeSection(TaskManagerModel::Size, 110);
    header->resizeSection(TaskManagerModel::Cpu, 80);
    header->resizeSection(TaskManagerModel::Time, 100);
    header->resizeSection(TaskManagerModel::Memroy, 110);
    // Only clicks in the tick column toggle a row.
    connect(m_listTableView, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == TaskManagerModel::ChcekBox) {
            selectListButton(index.row());
        }
    });
    // The select-all box is a child of the header, drawn at the same left edge as the row boxes
    // and centred in the 40-pixel header.
    m_selectAllButton = new ImageCheckBox(CheckImageDelegate::kBoxSide, header);
    m_selectAllButton->setGeometry(kBoxLeft, (kHeaderHeight - CheckImageDelegate::kBoxSide) / 2,
                                   CheckImageDelegate::kBoxSide, CheckImageDelegate::kBoxSide);
    m_selectAllButton->setAccessibleName(QStringLiteral("Select all"));
    connect(m_selectAllButton, &ImageCheckBox::clicked, this,
            &TaskManagerViewController::setAllSelectOrNoSelect);
}

bool TaskManagerViewController::eventFilter(QObject* watched, QEvent* event) {
    // Space ticks the current row, Enter quits the ticked ones.
    if (watched == m_listTableView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = m_listTableView->currentIndex().row();
        // With no current row the index is -1, so Space falls through to the table.
        if (key == Qt::Key_Space && row >= 0) {
            selectListButton(row);
            // Returning true keeps the table from also handling the key.
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_mainButton->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TaskManagerViewController::getAllProcess() {
    gather(true);
}

// A timed look is not forced: apply drops it when the same processes are still running.
void TaskManagerViewController::changeCpuAndMemory() {
    measureSystem();
    gather(false);
}

void TaskManagerViewController::measureSystem() {
    // A new CPU job starts only when the last one has finished, so slow reads do not pile up.
    if (!m_cpuJob.isRunning()) {
        m_cpuJob.start([this, monitor = m_cpuMonitor,
                        count = m_cpuCount](const std::stop_token&, const JobRunner::Post& post) {
            const auto load = CpuMonitor::overallLoad(monitor->monitorCPU(), count);
            post([this, load] {
                // The job's result fills only the CPU label; memory is read below on this thread.
                updateSysStat(load ? std::optional<double>(*load) : std::nullopt, std::nullopt);
            });
        });
    }
    const MemoryInfo memory = m_memoryMonitor.usagePercent();
    // A zero total means nothing was read, and the memory label keeps what it showed.
    if (memory.totalMemory != 0) {
        updateSysStat(std::nullopt, memory.usagePercent());
    }
}

void TaskManagerViewController::gather(bool force) {
    // Each look gets a number; when a look finishes after a newer one started, its number no
    // longer matches m_gathers and it is dropped.
    const int look = ++m_gathers;
    // Guards the posted callback against the screen having been destroyed meanwhile.
    QPointer<TaskManagerViewController> screen(this);
    m_gatherJob.start([screen, look, force, catalogue = m_catalogue,
                       memo = m_memo](const std::stop_token&, const JobRunner::Post& post) {
        // The applications folders are read once, by the first look.
        auto entries = catalogue
                           ? catalogue
                           : std::make_shared<const DesktopCatalogue>(DesktopCatalogue::load());
        auto snapshot = TaskManagerList::take(*entries, memo.get());
        post([screen, look, force, entries, snapshot = std::move(snapshot)] {
            if (screen) {
                // The catalogue is kept even from a dropped look, so later looks need not load it
                // again.
                screen->m_catalogue = entries;
                if (look == screen->m_gathers) {
                    screen->apply(snapshot, force);
                }
            }
        });
    });
}

void TaskManagerViewController::apply(const TaskManagerList::Snapshot& snapshot, bool force) {
    // When not forced and the same processes are listed, the snapshot is dropped whole, figures
    // included, and the rows keep what they showed.
    if (!force && !m_list.differsFrom(snapshot.launched)) {
        return;
    }
    m_list.apply(snapshot);
    changeSelectAllButton();
}

void TaskManagerViewController::refButtonAction() {
    // The list shows empty until the forced look posts back.
    m_list.clear();
    changeSelectAllButton();
    getAllProcess();
}

void TaskManagerViewController::buttonAction(bool /*isScaning*/) {
    closeButtonAction();
}

void TaskManagerViewController::closeButtonAction() {
    const auto& rows = m_list.allApplications();
    // Returns while m_quitQuestion is set, or when no row is ticked.
    if (m_quitQuestion || std::none_of(rows.begin(), rows.end(), [](const TaskManagerInfo& row) {
            return row.bIsSelected;
        })) {
        return;
    }
    m_quitQuestion = quitQuestion(window());
    m_quitQuestion->placeOver(window());
    m_quitQuestion->open();
}

QuestionDialog* TaskManagerViewController::quitQuestion(QWidget* parent) {
    std::vector<std::string> names;
    for (const TaskManagerInfo& row : m_list.allApplications()) {
        if (row.bIsSelected) {
            // Names are taken as the list shows them, in list order.
            names.push_back(UiText::toStd(TaskManagerModel::shownName(row.name)));
        }
    }
    QStringList lines{QStringLiteral("Close %1?")
                          .arg(UiText::fromStd(RemovalSummary::counted(names.size(), "application",
                                                                       "applications")))};
    for (const std::string& name : RemovalSummary::firstNames(names)) {
        lines << UiText::fromStd(name);
    }
    QPointer<TaskManagerViewController> screen(this);
    auto* question = new QuestionDialog(
        QStringLiteral("Close Applications"), QStringLiteral("Close"),
        [screen] {
            if (screen) {
                screen->quitTicked();
            }
        },
        parent);
    // The kill asks politely: an application may still offer to save, but need not.
    question->setTexts(lines.join(QLatin1Char('\n')),
                       QStringLiteral("Work not saved in these applications may be lost."));
    return question;
}

void TaskManagerViewController::quitTicked() {
    // The button is off while the quit runs; changeSelectAllButton below keeps it off, since no
    // ticked rows remain.
    m_mainButton->setEnabled(false);
    std::vector<RunningApplications::Application> quitting;
    // The ticked rows leave the list at once, before their processes are asked to quit.
    for (const TaskManagerInfo& row : m_list.takeTicked()) {
        quitting.push_back({row.pID, row.startTicks, row.id, row.name, row.image});
    }
    // A kill that fails is not reported: the next look lists the application again.
    m_quitJob.start(
        [quitting, quitter = m_quitter](const std::stop_token&, const JobRunner::Post&) {
            for (const auto& application : quitting) {
                quitter(application);
            }
        });
    changeSelectAllButton();
}

void TaskManagerViewController::selectListButton(int row) {
    // A click outside any row gives -1 and is ignored.
    if (row < 0) {
        return;
    }
    m_list.selectListButton(static_cast<std::size_t>(row));
    changeSelectAllButton();
    // The current index follows the click, so Space then acts on the same row.
    m_listTableView->setCurrentIndex(m_model->index(row, TaskManagerModel::Name));
}

void TaskManagerViewController::setAllSelectOrNoSelect() {
    m_list.setAllSelectOrNoSelect();
    // Ticking all of an empty list still shows "sel" and leaves the button on.
    const bool any = m_list.selectAllButSt() != TaskManagerList::Unsel;
    m_selectAllButton->setImage(any ? QStringLiteral("sel") : QStringLiteral("unsel"));
    m_mainButton->setEnabled(any);
    m_model->reload();
}

void TaskManagerViewController::changeSelectAllButton() {
    // Indexed by the SelectState value: 0 unsel, 1 sel, 2 halfsel.
    static const QString kImages[] = {QStringLiteral("unsel"), QStringLiteral("sel"),
                                      QStringLiteral("halfsel")};
    const auto state = m_list.changeSelectAllButton();
    m_selectAllButton->setImage(kImages[state]);
    m_mainButton->setEnabled(state != TaskManagerList::Unsel);
    // A reset redraws every tick after any change to them.
    m_model->reload();
}

void TaskManagerViewController::showSample() {
    // The timer, the running look and any look already posted are all stopped or dropped, so
    // nothing replaces the sample.
    m_timer->stop();
    m_gatherJob.requestStop();
    ++m_gathers;
    m_list = {};
    std::vector<RunningApplications::Application> launched;
    std::map<int, TaskManagerFigures> figures;
    int pid = 2301;
    for (const SampleApp& app : kSampleApps) {
        // PIDs run 2301, 2418, 2535 and 2652, all with start ticks 1.
        launched.push_back({pid, 1, app.icon, app.name, app.icon});
        // Fields follow TaskManagerFigures' order; 612 MiB shifted by 20 is 641,728,512 bytes.
        figures[pid] = {app.cpuPerMille, app.virtualKiB, app.residentMiB << 20, app.elapsed};
        pid += 117;
    }
    // Applied to the list directly, with no check against what was listed.
    m_list.apply({launched, figures});
    m_list.selectListButton(0);
    // Two of four rows ticked, so the header shows halfsel.
    m_list.selectListButton(2);
    changeSelectAllButton();
    // Shows 23.4% CPU in the low colour and 61.8% memory in the high colour.
    updateSysStat(0.234, 61.8);
}

// load is a fraction (0.234 shows "23.4%"), memoryPercent already a percentage; both use the same
// 50% threshold, and a missing value leaves its label unchanged.
void TaskManagerViewController::updateSysStat(std::optional<double> load,
                                              std::optional<double> memoryPercent) {
    const QColor high(255, 106, 93);
    const QColor low(63, 218, 128);
    if (load) {
        m_cpuLabel->setText(QString::asprintf("%.1f%%", *load * 100));
        ModuleStyle::setTextColor(*m_cpuLabel, *load > 0.5 ? high : low);
    }
    if (memoryPercent) {
        m_memoryLabel->setText(QString::asprintf("%.1f%%", *memoryPercent));
        ModuleStyle::setTextColor(*m_memoryLabel, *memoryPercent > 50 ? high : low);
    }
}

std::vector<ScreenshotPage> TaskManagerViewController::screenshotPages() {
    // Each page starts from the sample; the question is built without a parent and handed back to
    // the caller.
    return {{QStringLiteral("apps"),
             [this] {
                 showSample();
                 return std::unique_ptr<QWidget>();
             }},
            {QStringLiteral("close-question"), [this] {
                 showSample();
                 return std::unique_ptr<QWidget>(quitQuestion(nullptr));
             }}};
}
