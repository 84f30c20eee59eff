#pragma once

#include "platform/desktop/AutostartFolder.h"
#include "platform/desktop/AutostartWatch.h"
#include "startup/LoginItemList.h"
#include "ui/JobRunner.h"
#include "ui/ViewDelegate.h"

#include <QWidget>
#include <functional>
#include <optional>

class LoginItemsModel;
class LoginItemPanel;
class QLabel;
class QMessageBox;
class QPushButton;
class QSocketNotifier;
class QTableView;

// The Startup Items Manager: the programs, documents and folders the session starts at
// login, from the autostart folders, kept up to date by watching them. Hide switches an
// item's start off and on, Remove deletes the user's entry, Add makes one.
class PrivilegedRemoval;

class StartupItemsViewController : public QWidget, public ViewDelegate {
    Q_OBJECT
public:
    explicit StartupItemsViewController(PrivilegedRemoval& removal, QWidget* parent = nullptr);
    ~StartupItemsViewController() override;

    QWidget* getView() override { return this; }
    // Nothing here runs long enough to keep the user on the screen.
    bool isCanClick() const override { return true; }
    std::vector<ScreenshotPage> screenshotPages() override;

    // Reads the autostart folders again and mirrors them in the list.
    void updateLoginItemsList();
    // Whether a read of the folders or a change to an entry is under way.
    bool isBusy() const { return m_readJob.isRunning() || m_changeJob.isRunning(); }
    void setHideStar(int row);
    // Asks first, naming the entry; a system entry is only explained, never removed.
    void removeItemsAction(int row);
    void addButtonAction();
    // Adds the chosen file or folder unless it is listed already.
    void addChosenPath(const QString& path);

    const LoginItemList& list() const { return m_list; }
    QTableView* tableView() const { return m_listTableView; }
    QPushButton* addButton() const { return m_addBut; }
    QLabel* messageLabel() const { return m_message; }
    LoginItemPanel* panel() const { return m_panel; }
    QMessageBox* removeQuestion() const { return m_removeQuestion; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void getAllItmes();
    void setupTable();
    void setupFooter();
    void applyListing(const std::optional<std::vector<AutostartEntry>>& listed);
    // Runs one change off the screen's thread; a refusal shows under the list.
    void change(std::function<AutostartFolder::Outcome()> action);
    void showMessage(const QString& text);
    void showSample();
    // The question before removing item; the caller opens it.
    static QMessageBox* makeRemoveQuestion(const StartupItem& item, QWidget* parent);

    LoginItemList m_list;
    LoginItemsModel* m_model = nullptr;
    QTableView* m_listTableView = nullptr;
    QPushButton* m_addBut = nullptr;
    QLabel* m_message = nullptr;
    LoginItemPanel* m_panel = nullptr;
    QMessageBox* m_removeQuestion = nullptr;
    AutostartWatch m_watch;
    QSocketNotifier* m_notifier = nullptr;
    int m_reads = 0; // a listing older than the latest read is stale
    PrivilegedRemoval& m_removal;
    JobRunner m_readJob{this};
    JobRunner m_changeJob{this};
};
