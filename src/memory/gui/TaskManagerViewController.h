#pragma once

#include "memory/TaskManagerList.h"
#include "system/CpuMonitor.h"
#include "system/MemoryMonitor.h"
#include "ui/CircularIndicatorDelegate.h"
#include "ui/JobRunner.h"
#include "ui/QuestionDialog.h"
#include "ui/ViewDelegate.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class DesktopCatalogue;
class ImageCheckBox;
class CircularIndicator;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class TaskManagerModel;

// The Memory Manager: the user's running applications with their CPU share, elapsed time and
// memory, checked again every 5 seconds, and quitting the ticked ones.
class TaskManagerViewController : public QWidget,
                                  public ViewDelegate,
                                  public CircularIndicatorDelegate {
    Q_OBJECT
public:
    // Ends one listed application; answers whether it could.
    using Quitter = std::function<bool(const RunningApplications::Application&)>;

    explicit TaskManagerViewController(QWidget* parent = nullptr);
    ~TaskManagerViewController() override;

    QWidget* getView() override { return this; }
    // Nothing here keeps the user on the screen.
    bool isCanClick() const override { return true; }
    std::vector<ScreenshotPage> screenshotPages() override;
    void buttonAction(bool isScaning) override;

    // Gathers the running applications off the screen's thread.
    void getAllProcess();
    void refButtonAction();
    // Asks before quitting the ticked applications, naming them.
    void closeButtonAction();
    // The question for the ticked applications, not yet shown.
    QuestionDialog* quitQuestion(QWidget* parent);
    // Quits the ticked applications; their rows leave at once.
    void quitTicked();
    // What ends an application (tests record instead).
    void setQuitter(Quitter quitter) { m_quitter = std::move(quitter); }
    // The open question before quitting, or null.
    QuestionDialog* openQuestion() const { return m_quitQuestion; }
    // Whether the CPU figure is being measured, or applications are being closed.
    bool isMeasuring() const { return m_cpuJob.isRunning(); }
    bool isQuitting() const { return m_quitJob.isRunning(); }
    void selectListButton(int row);
    void setAllSelectOrNoSelect();
    // The 5-second check: the overall figures, then a new gathering when applications
    // started or ended.
    void changeCpuAndMemory();
    // The overall figures: a load from 0 to 1 and a percentage of memory in use; a figure
    // that could not be measured leaves its label as it was.
    void updateSysStat(std::optional<double> load, std::optional<double> memoryPercent);

    const TaskManagerList& list() const { return m_list; }
    QTableView* listTableView() const { return m_listTableView; }
    ImageCheckBox* selectAllButton() const { return m_selectAllButton; }
    CircularIndicator* mainButton() const { return m_mainButton; }
    QPushButton* refButton() const { return m_refButton; }
    QLabel* cpuLabel() const { return m_cpuLabel; }
    QLabel* memoryLabel() const { return m_memoryLabel; }
    QTimer* timer() const { return m_timer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupHeader();
    void setupTable();
    // Looks at the running processes; the list takes the result when force is set or the
    // applications changed.
    void gather(bool force);
    void apply(const TaskManagerList::Snapshot& snapshot, bool force);
    void changeSelectAllButton();
    void showSample();
    // The CPU load is sampled off the screen's thread, the memory in use on it.
    void measureSystem();

    TaskManagerList m_list;
    std::shared_ptr<CpuMonitor> m_cpuMonitor = std::make_shared<CpuMonitor>();
    std::uint32_t m_cpuCount = 0;
    MemoryMonitor m_memoryMonitor;
    std::shared_ptr<const DesktopCatalogue> m_catalogue;
    std::shared_ptr<RunningApplications::Memo> m_memo =
        std::make_shared<RunningApplications::Memo>();
    TaskManagerModel* m_model = nullptr;
    QTableView* m_listTableView = nullptr;
    ImageCheckBox* m_selectAllButton = nullptr;
    CircularIndicator* m_mainButton = nullptr;
    QPushButton* m_refButton = nullptr;
    QLabel* m_cpuLabel = nullptr;
    QLabel* m_memoryLabel = nullptr;
    QTimer* m_timer = nullptr;
    QPointer<QuestionDialog> m_quitQuestion;
    Quitter m_quitter = &RunningApplications::quit;
    int m_gathers = 0; // a result older than the latest look is stale
    JobRunner m_gatherJob{this};
    JobRunner m_quitJob{this};
    JobRunner m_cpuJob{this};
};
