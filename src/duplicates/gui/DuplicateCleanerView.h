#pragma once

#include "duplicates/DuplicateRemoval.h"
#include "duplicates/DuplicateSearchProgress.h"
#include "duplicates/DuplicateTicks.h"
#include "duplicates/DuplicateTrees.h"
#include "ui/JobRunner.h"
#include "ui/RemovalQuestionDelegate.h"

#include <QWidget>
#include <atomic>
#include <memory>

class DuplicateSearch;
class DuplicateProgressView;
class DuplicateResultView;
class DuplicateStartView;
class PrivilegedRemoval;
class RemovalQuestionDialog;
class QLabel;
class QMenu;
class QMessageBox;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QTimer;
class DuplicateCleanerViewDelegate;

// The Duplicate File Cleaner's logic and pages: the folder, the search, the result trees by
// file kind, the ticks, and the removal of ticked copies. The search and the removal run as
// jobs whose reports come back as posted calls; closing the screen stops them, never waits.
class DuplicateCleanerView : public QWidget, public RemovalQuestionDelegate {
    Q_OBJECT
public:
    struct Options {
        // The removal handle that removes the copies; never null. It must outlive a removal
        // left running by a closed screen.
        PrivilegedRemoval* authorization = nullptr;
        int delayBtnChangeStateTime = 1000; // ms from a search's end to the results
        int stopReturnTime = 1500;          // ms from a stopped search to the start page
        int removeDelayTime = 500;          // ms from the confirmation to the removal
    };
    enum Page { StartPage, ProgressPage, ResultPage };
    static constexpr int kTitlePathLength = 25;

    DuplicateCleanerView(DuplicateCleanerViewDelegate* delegate, Options options,
                         QWidget* parent = nullptr);
    ~DuplicateCleanerView() override;

    void showPage(Page page);

    void clickScanBtn();
    void viewDragAction(const QString& path);
    void updatePathString(const QString& path);
    void searchBtnClicked();
    void stopScanBtnClicked();
    void loadValueForSegment(int segment);
    void didClickTableColumn(int column);
    void setObjectValue(const QModelIndex& index);
    void setAllSelectOrNoSelect();
    void removeBtnClicked();
    void deleteFileButtonAction() override;
    void stopRemoveBtnClicked();
    // The context menu of a row: Open and Reveal in Folder for a copy, null otherwise.
    QMenu* menuForRow(const QModelIndex& index);

    // Shows a search's result tree as a finished search does (null: nothing found).
    void showSearchResult(TreeNode::Ptr all);
    // The question before the last unticked copy of a group is ticked; Cancel is the default.
    static QMessageBox* lastCopyQuestion(const TreeNode& group, QWidget* parent);
    // The removal confirmation, naming the groups that would lose every copy.
    RemovalQuestionDialog* removalConfirmation(QWidget* parent);

    bool bSearchFinished() const { return m_bSearchFinished; }
    // True from a confirmed removal until it has ended. Safe from any thread.
    bool isRemoving() const { return m_removing; }
    QString searchPath() const { return m_searchPath; }
    int remberWitchSelect() const { return m_remberWitchSelect; }
    const DuplicateTrees& trees() const { return m_trees; }
    const TreeNode::Ptr& treeData() const { return m_trees.root(m_remberWitchSelect); }
    const DuplicateTicks& ticks() const { return m_ticks; }
    // The exact bytes the last removal freed.
    std::uint64_t freedBytes() const { return m_freedBytes; }
    int progressNum() const { return m_progressNum; }

    QLabel* pathLabel() const { return m_pathLabel; }
    QPushButton* folderButton() const { return m_folderButton; }
    QPushButton* searchButton() const { return m_searchButton; }
    DuplicateStartView* startView() const { return m_startView; }
    DuplicateProgressView* progressView() const { return m_progressView; }
    DuplicateResultView* resultView() const { return m_resultView; }

private:
    void setupTopBar();
    void setupPages();
    void connectResultView();

    void startSearch();
    void getPathForSreachDuplicate();
    void getPrograss();
    void searchFinished();
    void finishSearchLater();
    void resetOulineView();

    void afterTickChange();
    void changeAllSelectCheckBoxState();
    void showSelectCountWithFileCount(int fileCount, const QString& pathName);
    void setSelectCount();
    void setRemoveButtonState();
    void updateCheckBox();
    QString shownTreeName() const;
    void askToTickAll(const TreeNode::Ptr& leaf);
    void sortTree(TreeNode& root, int column) const;
    void reloadOutline();

    void doRemoveDuplicateAction();
    void delDuplicateItems();
    void removalReported(std::size_t index, const DuplicateRemoval::Outcome& outcome);
    void removedAt(std::size_t index);
    void updateProgressIndicator();
    void deleteFinished(const RemovalSummary& summary);
    void alertCanNotRemoveSome(const RemovalSummary& summary);

    void openFinderWhenClickItems(const QString& path);
    void showInFinderWhenClickItems(const QString& path);

    DuplicateCleanerViewDelegate* m_delegate;
    Options m_options;

    QString m_searchPath;
    std::shared_ptr<DuplicateSearch> m_duplicateOpt;
    DuplicateTrees m_trees;
    DuplicateTicks m_ticks;
    int m_remberWitchSelect = 0;
    int m_headerState = 0;
    int m_lastColumn = -1;
    bool m_sortDescending = false;
    bool m_isStopScan = false;
    bool m_bSearchFinished = true;
    DuplicateSearchProgress m_searchProgress;

    // The removal's own copy of the ticked list, so tick changes cannot disturb it.
    std::shared_ptr<DuplicateRemoval> m_removal;
    std::vector<TreeNode::Ptr> m_delNodesArr;
    std::uint64_t m_freedBytes = 0;
    std::atomic<bool> m_removing{false};
    bool m_isClickStopRemove = false;
    int m_removeStep = 0;
    int m_progressNum = 1;

    QTimer* m_pollTimer = nullptr;
    QLabel* m_pathLabel = nullptr;
    QPushButton* m_folderButton = nullptr;
    QPushButton* m_searchButton = nullptr;
    QStackedWidget* m_pages = nullptr;
    DuplicateStartView* m_startView = nullptr;
    DuplicateProgressView* m_progressView = nullptr;
    DuplicateResultView* m_resultView = nullptr;
    JobRunner m_job{this};
};
