#pragma once

#include "platform/disks/DiskUtility.h"
#include "system/DiskAndVolume.h"
#include "ui/JobRunner.h"
#include "ui/ViewDelegate.h"

#include <QWidget>
#include <memory>

class UsageBarView;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The Disk Manager: the tree of disks and their volumes on the left, the selected node's
// details on the right, and eject, rename and format. Scans run as jobs; each mount or
// unmount rescans.
class DiskViewController : public QWidget, public ViewDelegate {
    Q_OBJECT
public:
    explicit DiskViewController(QWidget* parent = nullptr);
    ~DiskViewController() override;

    QWidget* getView() override { return this; }
    bool isCanClick() const override { return m_isCanClick; }
    std::vector<ScreenshotPage> screenshotPages() override;

    // Starts a scan unless one runs (then one more follows it).
    void getDiskInfo();
    void setDetailViewValue();

    void ejectButtonAction();
    void renamButtonAction();
    void okButtonAction();
    void renameCancelButtonAction();
    void formatButtonAction();

    // For tests and screenshots.
    QTreeWidget* listOutlineView() const { return m_tree; }
    QLabel* nameLabel() const { return m_dNameLabel; }
    QLabel* subNameLabel() const { return m_dSubNameLabel; }
    QLabel* messageLabel() const { return m_message; }
    QLineEdit* renameField() const { return m_reNameTextField; }
    QWidget* renameView() const { return m_reNameView; }
    QPushButton* renameButton() const { return m_renameButton; }
    QPushButton* formatButton() const { return m_formatButton; }
    QPushButton* ejectButton() const { return m_ejectButton; }
    QPushButton* okButton() const { return m_okButton; }
    QMessageBox* formatQuestion() const { return m_formatQuestion; }
    UsageBarView* usageBar() const { return m_proSizeView; }
    // The label and value of a details row: left rows 0-3, right rows 4-7.
    QString rowLabel(int row) const;
    QString rowValue(int row) const;
    const DiskNodes& allDiskArr() const { return m_allDiskArr; }
    bool isScanning() const { return m_isScan; }
    bool isFormatting() const { return m_isFormat; }

    // Shows a finished scan's result, as the scan job does.
    void showScan(DiskNodes disks, std::shared_ptr<DiskAndVolume> selected, const QString& error);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupTree();
    void setupDetails();
    void setupRows(QWidget* panel);
    void setupButtons(QWidget* panel);
    void setupWatcher();
    void reloadTree();
    void selectRow(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void layoutButtons();
    void fillDiskRows(const DiskAndVolume& node, const QString& location);
    void fillVolumeRows(const DiskAndVolume& node, const QString& location);
    void setRow(int row, const QString& label, const QString& value);
    void showRenameField(bool show);
    void answerFormatQuestion(bool proceed);
    void runAction(const std::function<DiskUtility::Outcome()>& action,
                   const std::function<void(const DiskUtility::Outcome&)>& done);
    void showFailure(const QString& message);

    DiskNodes m_allDiskArr;
    std::shared_ptr<DiskAndVolume> m_selectVolumes;
    QWidget* m_details = nullptr;
    bool m_isScan = false;
    bool m_scannedOnce = false;
    // Bumped when sample data replaces the tree, so that a scan still running is not shown.
    int m_scanGeneration = 0;
    bool m_rescanPending = false;
    bool m_isFormat = false;
    bool m_isCanClick = true;

    QTreeWidget* m_tree = nullptr;
    QLabel* m_detailDiskImageView = nullptr;
    QLabel* m_dNameLabel = nullptr;
    QLabel* m_dSubNameLabel = nullptr;
    QWidget* m_reNameView = nullptr;
    QLineEdit* m_reNameTextField = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_renameCancelButton = nullptr;
    QWidget* m_freeGroup = nullptr;
    QLabel* m_dFreeValueLabel = nullptr;
    QLabel* m_rowLabels[8] = {};
    QLabel* m_rowValues[8] = {};
    QLabel* m_dTotalNameLabel = nullptr;
    QLabel* m_dTotalValueLabel = nullptr;
    UsageBarView* m_proSizeView = nullptr;
    QPushButton* m_renameButton = nullptr;
    QPushButton* m_formatButton = nullptr;
    QPushButton* m_ejectButton = nullptr;
    QLabel* m_message = nullptr;
    QMessageBox* m_formatQuestion = nullptr;

    JobRunner m_scanJob{this};
    JobRunner m_actionJob{this};
    JobRunner m_watchJob{this};
};
