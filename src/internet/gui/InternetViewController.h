#pragma once

#include "internet/BrowserDataRules.h"
#include "internet/BrowserRow.h"
#include "internet/gui/CloseBrowsersDialogDelegate.h"
#include "ui/CircularIndicatorDelegate.h"
#include "ui/JobRunner.h"
#include "ui/ViewDelegate.h"

#include <QWidget>
#include <atomic>
#include <vector>

class CloseBrowsersDialog;
class InternetCleanEndDialog;
class CircularIndicator;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimer;
class RemovalSummary;

// The Internet Cleaner screen: finds the installed browsers, shows them in a left list and
// the shown browser's categories with their measures in a right list, and cleans the ticked
// categories. Running browsers are closed first, with the user's leave. The search and the
// clean run as jobs; the progress ring only creeps, as neither knows how far it is.
class PrivilegedRemoval;

class InternetViewController : public QWidget,
                               public ViewDelegate,
                               public CircularIndicatorDelegate,
                               public CloseBrowsersDialogDelegate {
    Q_OBJECT
public:
    explicit InternetViewController(PrivilegedRemoval& removal, QWidget* parent = nullptr);
    ~InternetViewController() override;

    QWidget* getView() override { return this; }
    bool isCanClick() const override { return m_isCanClick; }
    std::vector<ScreenshotPage> screenshotPages() override;

    void buttonAction(bool isScaning) override;
    void closeBrowserButtonAction() override;
    void checkOpenBrowser();
    void cleanButtonAction();
    void backHomeButtonAction();
    // A click on a tick: the browser row or the shown browser's category row.
    void selectBrowser(bool browserList, int row);
    void selectBrowserRow(int row);

    int indePage() const { return m_indePage; }
    const BrowserRows& browserArr() const { return m_browserArr; }
    int broSelectIndex() const { return m_broSelectIndex; }
    CircularIndicator* mainButton() const { return m_mainButton; }
    QTableWidget* leftTableView() const { return m_leftTableView; }
    QTableWidget* rightTableView() const { return m_rightTableView; }
    CloseBrowsersDialog* closeBroWC() const { return m_closeBroWC; }
    InternetCleanEndDialog* closeEndWC() const { return m_closeEndWC; }

signals:
    // The lists show a finished search, or a clean has ended.
    void searchFinished();
    void cleanFinished();

protected:
    // Esc goes back, Enter presses the round button; Space ticks the current row of a list.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupPages();
    QWidget* makeListsPage();
    // Asks to close the running browsers; answers whether the work may go on, and which
    // processes were ended.
    bool closeRunning(bool tickedOnly, std::vector<int>& ended);
    void getBrowserArr(const std::vector<int>& ended);
    void cleanBrowserFiles(const std::vector<int>& ended);
    void showBrowsers(BrowserRows rows);
    // protectedBrowsers: the rows whose data folder the system protects, each shown a dialog.
    void showCleanEnd(const RemovalSummary& summary,
                      const std::vector<std::string>& protectedBrowsers);
    void reloadLists();
    void changeDetail();
    void changeCleanButtonState();
    void initTimer();
    void stopTimer();
    void showEndDialog(const RemovalSummary& summary);

    JobRunner m_runner{this};
    PrivilegedRemoval& m_removal;
    BrowserDataRules::Remove m_remove;
    std::atomic<bool> m_isCanClick{true};
    bool m_isClose = false;
    int m_indePage = 0;
    int m_broSelectIndex = 0;
    int m_proValue = 0;
    BrowserRows m_browserArr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_scanNodeView = nullptr;
    QWidget* m_loadBgView = nullptr;
    QWidget* m_listsView = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_iconImageView = nullptr;
    QTableWidget* m_leftTableView = nullptr;
    QTableWidget* m_rightTableView = nullptr;
    QPushButton* m_backHomeButton = nullptr;
    CircularIndicator* m_mainButton = nullptr;
    QTimer* m_aTimer = nullptr;
    CloseBrowsersDialog* m_closeBroWC = nullptr;
    InternetCleanEndDialog* m_closeEndWC = nullptr;
};
