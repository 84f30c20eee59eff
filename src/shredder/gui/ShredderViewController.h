/*
 * Declares the shredder screen, a QWidget that also serves as the delegate of its round button,
 * its drag areas and the erase dialog, so those widgets call back into it directly. It keeps the
 * chosen items in a ShredList and runs erasing through a JobRunner, whose reports come back as
 * removeProgress, haveFailEraser and removeObjEnd. Read-only accessors expose the page, the list,
 * the last failures and the main widgets.
 */
#pragma once

#include "common/RemovalSummary.h"
#include "shredder/ShredItem.h"
#include "shredder/ShredList.h"
#include "shredder/gui/DragViewDelegate.h"
#include "shredder/gui/ShredProgressDialog.h"
#include "shredder/gui/ShredProgressDialogDelegate.h"
#include "ui/CircularIndicatorDelegate.h"
#include "ui/JobRunner.h"
#include "ui/ViewDelegate.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class DragView;
class ImageCheckBox;
class CircularIndicator;
class QPushButton;
class QTableView;
class ShredListModel;

// The File Shredder module: a drop page, a list page of chosen items with ticks, and the
// erase dialog. The shredding engine runs as a job; its reports come back to this screen.
class PrivilegedRemoval;

// QWidget comes first among the bases, since Q_OBJECT needs the QObject-derived base first.
class ShredderViewController : public QWidget,
                               public ViewDelegate,
                               public CircularIndicatorDelegate,
                               public DragViewDelegate,
                               public ShredProgressDialogDelegate {
    Q_OBJECT
public:
    explicit ShredderViewController(PrivilegedRemoval& removal, QWidget* parent = nullptr);
    ~ShredderViewController() override;

    QWidget* getView() override { return this; }
    // False from opening the erase dialog until it finishes.
    bool isCanClick() const override { return m_isCanClick; }
    std::vector<ScreenshotPage> screenshotPages() override;

    void buttonAction(bool isScaning) override;
    void viewDragAction(const QStringList& paths) override;
    void selectFileButtonAction() override;
    void addFileButtonAction();
    void selectListButton(int row);
    void setAllSelectOrNoSelect();
    void emptyListButtonAction();
    void backHomeButtonAction();
    void erasreButtonAction();
    void showNtfsNotice();

    void doDeleteButtonClick() override;
    void cancelShred() override;

    // The engine's reports, on the GUI thread.
    void removeProgress(float progress, const std::string& path);
    void haveFailEraser();
    void removeObjEnd(const std::vector<ShredItem>& planned, const std::vector<ShredItem>& results);

    // 0 while the drop page shows, 1 while the list page shows.
    int indexPage() const { return m_indexPage; }
    const ShredList& list() const { return m_list; }
    // The failed items of the last finished run; cleared when a new erase dialog opens.
    const std::vector<ShredItem>& deleteErrorArr() const { return m_deleteErrorArr; }
    CircularIndicator* eraserFileButton() const { return m_eraserFileButton; }
    ImageCheckBox* selectAllButton() const { return m_selectAllButton; }
    QTableView* valueTableView() const { return m_valueTableView; }
    // Null once the dialog has been destroyed.
    ShredProgressDialog* shredProgessWC() const { return m_shredProgessWC; }
    QWidget* dragView() const { return m_dragView; }
    QWidget* listView() const { return m_listView; }
    // For tests: blocks until the engine's job has returned.
    void waitForRun() { m_job.wait(); }

protected:
    // Enter presses the round button; Escape goes back to the drop page.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupDropPage();
    void setupListPage();
    void setupTable();
    void setupTabOrder();
    void addChosenPaths(const QStringList& paths);
    void showListPage();
    void showDropPage();
    void changeSelectAllButtonState();
    void showEndShred(const std::vector<ShredItem>& planned, const std::vector<ShredItem>& results);
    ShredProgressDialog* openEraseDialog();

    ShredList m_list;
    std::vector<ShredItem> m_deleteErrorArr;
    ShredListModel* m_model = nullptr;
    QWidget* m_dragView = nullptr;
    QWidget* m_listView = nullptr;
    DragView* m_dragFileView = nullptr;
    DragView* m_listDragView = nullptr;
    QTableView* m_valueTableView = nullptr;
    ImageCheckBox* m_selectAllButton = nullptr;
    QPushButton* m_backButton = nullptr;
    QPushButton* m_emptylistButton = nullptr;
    QPushButton* m_addFileButton = nullptr;
    CircularIndicator* m_eraserFileButton = nullptr;
    // A QPointer, so reports arriving after the dialog is gone are dropped rather than sent to a
    // deleted widget.
    QPointer<ShredProgressDialog> m_shredProgessWC;
    // Must outlive this screen and any job it started, since the job uses its file remover by
    // reference.
    PrivilegedRemoval& m_removal;
    JobRunner m_job;
    // Last value read from ShredList::aSelectAllState; it indexes the header box images and blocks
    // Erase while Unselected.
    int m_aSelectAllState = ShredList::Unselected;
    int m_indexPage = 0;
    // Set by the engine's failure report, reset when a run starts.
    bool m_isFailedEraser = false;
    // Set by cancelShred, reset when the erase dialog opens.
    bool m_isCancel = false;
    bool m_isCanClick = true;
};
