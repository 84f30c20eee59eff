#pragma once

#include "common/RemovalSummary.h"
#include "largefiles/FileNode.h"
#include "largefiles/LargeFileControllerDelegate.h"
#include "largefiles/NodeTreeOperator.h"
#include "largefiles/gui/DragOneFileViewDelegate.h"
#include "largefiles/gui/LargeFileRemovalDialogDelegate.h"
#include "ui/JobRunner.h"
#include "ui/RemovalQuestionDelegate.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class LargeFileController;
class DragOneFileView;
class ImageCheckBox;
class LargeFileSortProxy;
class LargeFileTreeModel;
class LargeFileListViewDelegate;
class RemovalQuestionDialog;
class LargeFileRemovalDialog;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class PrivilegedRemoval;
class QTreeView;

// The large-file cleaner's two pages: the add page with its drop area, and the list page
// with the size-ordered outline, the scan's pause button, the selection summary and Back.
class LargeFileListView : public QWidget,
                          public LargeFileControllerDelegate,
                          public DragOneFileViewDelegate,
                          public RemovalQuestionDelegate,
                          public LargeFileRemovalDialogDelegate {
    Q_OBJECT
public:
    struct Options {
        int refreshMs = 2000;    // the outline's refresh while a scan runs
        int removeDelayMs = 500; // from the confirmation to the removal
    };

    LargeFileListView(LargeFileListViewDelegate* delegate, PrivilegedRemoval& removal,
                      Options options, QWidget* parent = nullptr);
    ~LargeFileListView() override;

    // Add page.
    void selectFileButtonAction() override;
    void viewDragAction(const QString& folder) override;
    // List page.
    void getRootNodeListWithPath(const QString& folder);
    void showDetailPage();
    void reloadTreeList() override;
    // The scan's timer: the tree grew and was re-sorted; at its end the page turns to removal.
    void refreshWhileScanning();
    void pauseButtonAction();
    void stopScanButtonAction();
    void backButtonAction();
    void setAllSelectOrNoSelect();
    // The round button's Remove: asks first, naming what goes.
    void deleteFiles();
    void deleteFileButtonAction() override;
    void doRemoveAction();
    void changeProgressWithPoint(int percent, const std::string& path) override;
    void stopRemove() override;
    void removeEnd() override;
    void changeSelectAllButtonState(int state, int count) override;
    void nodeAboutToGo(const FileNode& node) override;
    void nodeGone() override;

    bool isScan() const { return m_isScan; }
    bool isRemoving() const;
    int selectAllButSt() const { return m_selectAllButSt; }
    QTreeView* outlineView() const { return m_outlineView; }
    // The outline's own model, sorted and filtered as the user chose.
    LargeFileSortProxy* model() const { return m_proxy; }
    QComboBox* ageFilter() const { return m_ageFilter; }
    QComboBox* sizeFilter() const { return m_sizeFilter; }
    ImageCheckBox* selectAllButton() const { return m_selectAllButton; }
    QPushButton* pauseButton() const { return m_pauseButton; }
    QPushButton* backButton() const { return m_backButton; }
    QLabel* selectCountLabel() const { return m_selectCountLabel; }
    QLabel* endLabel() const { return m_endLabel; }
    QWidget* progressBgView() const { return m_progressBgView; }
    LargeFileRemovalDialog* progress() const;
    const std::shared_ptr<FileNode::List>& rootNodeArr() const { return m_rootNodeArr; }
    // The confirmation for what is ticked now (for its screenshot page too).
    RemovalQuestionDialog* removalConfirmation(QWidget* parent);
    // Shows a sample tree that touches no file, as a finished scan would leave it.
    void showSample(std::shared_ptr<FileNode::List> sample);
    void showRemovalEnd(const RemovalSummary& summary);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildAddPage();
    void buildListPage();
    void buildFilters(QWidget* page);
    // The age and size boxes changed: the controller's filter follows, and the list.
    void applyFilter();
    void setFiltersEnabled(bool enabled);
    // A click on a header orders by that column; the two icon columns keep the order as it is.
    void sortIndicatorChanged(int column, Qt::SortOrder order);
    void clicked(const QModelIndex& index);
    void endPause();
    void endScan();
    NodeTreeOperator::Dispatcher dispatcher(std::shared_ptr<bool> live);
    // "2 items (0.49 KB)": what the ticks take.
    QString selectionText() const;
    void setSummary(const QString& text);

    LargeFileListViewDelegate* m_delegate;
    PrivilegedRemoval& m_removal;
    Options m_options;
    LargeFileController& m_controller;
    JobRunner m_runner;
    std::shared_ptr<FileNode::List> m_rootNodeArr = std::make_shared<FileNode::List>();
    std::shared_ptr<bool> m_scanLive = std::make_shared<bool>(false);
    std::shared_ptr<RemovalSummary> m_summary;

    QStackedWidget* m_pages = nullptr;
    DragOneFileView* m_dragView = nullptr;
    QTreeView* m_outlineView = nullptr;
    LargeFileTreeModel* m_model = nullptr;
    LargeFileSortProxy* m_proxy = nullptr;
    QComboBox* m_ageFilter = nullptr;
    QComboBox* m_sizeFilter = nullptr;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    ImageCheckBox* m_selectAllButton = nullptr;
    QWidget* m_progressBgView = nullptr;
    QLabel* m_scanLabel = nullptr;
    QPushButton* m_pauseButton = nullptr;
    QWidget* m_selectLabelView = nullptr;
    QLabel* m_selectCountLabel = nullptr;
    QLabel* m_endLabel = nullptr;
    QPushButton* m_backButton = nullptr;
    QTimer* m_sortTimer = nullptr;
    QPointer<LargeFileRemovalDialog> m_progress;
    int m_selectAllButSt = 0;
    bool m_isScan = false;
    bool m_removing = false;
    bool m_reloadPending = false;
};
