#pragma once

#include "ui/TitledDialog.h"
#include "uninstall/RelatedFilesTicks.h"
#include "uninstall/UninstallProgress.h"
#include "uninstall/gui/UninstallProgressDelegate.h"
#include "uninstall/gui/UninstallProgressDialog.h"

#include <QMessageBox>
#include <QPointer>

class JobRunner;
class QPushButton;
class QTreeView;
class RelatedFilesCleanDelegate;
class RelatedFilesModel;

// The related-files window: each chosen item with the entries found for it, to untick what
// should stay. Uninstall closes it and, half a second later, removes the ticked entries on
// the runner's job (owners' uninstallers for the items' own entries, the removal job for the
// rest) while the progress window runs.
class PrivilegedRemoval;

class RelatedFilesDialog : public TitledDialog, public UninstallProgressDelegate {
    Q_OBJECT
public:
    // runner: where the removal runs; it and removal outlive this window's part in it.
    RelatedFilesDialog(std::vector<RelatedFilesTicks::Entries> allRelaltedFiles,
                       RelatedFilesCleanDelegate* delegate, JobRunner& runner,
                       PrivilegedRemoval& removal, QWidget* parent = nullptr);

    // Asks first, naming what goes; a yes closes the window and starts the removal.
    void clickedDeleteBtn();
    void clickedCancelBtn() { closeWindow(); }
    // A click on a row's check box.
    void selectRemoveLanguage(const QModelIndex& index);
    void openOrClose(const QModelIndex& index);
    void doRemove();
    void uninstallEnd() override;

    // The question before a removal, Cancel its default; the caller opens it.
    static QMessageBox* removalQuestion(const std::vector<RelatedFilesTicks::Entries>& ticked,
                                        QWidget* parent);

    const RelatedFilesTicks& ticks() const { return m_ticks; }
    QMessageBox* question() const { return m_question; }
    QTreeView* outlineView() const { return m_outline; }
    RelatedFilesModel* model() const { return m_model; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* deleteButton() const { return m_delete; }
    UninstallProgressDialog* progressWindow() const { return m_uninstallPWC; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupOutline();
    void setupButtons();
    void showProgress();
    void deleteRelatedFile(const std::string& path, const RemovalResult& result, int done, int all);

    RelatedFilesTicks m_ticks;
    RelatedFilesCleanDelegate* m_delegate;
    JobRunner& m_runner;
    PrivilegedRemoval& m_removal;
    UninstallProgress m_figures;
    QTreeView* m_outline = nullptr;
    RelatedFilesModel* m_model = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_delete = nullptr;
    QPointer<UninstallProgressDialog> m_uninstallPWC;
    QPointer<QMessageBox> m_question;
};
