/*
 * Runs the related-files window: an outline of the chosen items and their found entries, tick
 * toggling, the removal question, and the removal with its progress window. The model reads the
 * same RelatedFilesTicks that the dialog changes, so every toggle ends with a model reload. A
 * confirmed question closes the window, and after a delay doRemove hands a copy of the ticked
 * lists to the job runner. Progress comes back through posted calls to deleteRelatedFile, which
 * feeds the figures and the progress window. uninstallEnd then passes the paths that stayed to the
 * delegate.
 */
#include "uninstall/gui/RelatedFilesDialog.h"

#include "common/PrivilegedRemoval.h"
#include "ui/CheckImageDelegate.h"
#include "ui/JobRunner.h"
#include "ui/ModuleStyle.h"
#include "ui/UiText.h"
#include "uninstall/UninstallQuestion.h"
#include "uninstall/UninstallRemoval.h"
#include "uninstall/gui/RelatedFilesCleanDelegate.h"
#include "uninstall/gui/RelatedFilesModel.h"
#include "uninstall/gui/UninstallProgressDialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 440;
// Milliseconds between closing the window and starting the removal.
constexpr int kRemoveDelayMs = 500;
// Left offset of the drawn check image within its cell.
constexpr int kBoxLeft = 4;

} // namespace

RelatedFilesDialog::RelatedFilesDialog(std::vector<RelatedFilesTicks::Entries> allRelaltedFiles,
                                       RelatedFilesCleanDelegate* delegate, JobRunner& runner,
                                       PrivilegedRemoval& removal, QWidget* parent)
    : TitledDialog(QStringLiteral("Uninstall"), {kWidth, kHeight}, parent),
      m_ticks(std::move(allRelaltedFiles)), m_delegate(delegate), m_runner(runner),
      m_removal(removal) {
    setObjectName(QStringLiteral("RelatedFilesDialog"));
    setupOutline();
    setupButtons();
}

void RelatedFilesDialog::setupOutline() {
    m_model = new RelatedFilesModel(m_ticks, this);
    m_outline = new QTreeView(this);
    m_outline->setGeometry(20, kTitleBarHeight + 16, kWidth - 40, kHeight - kTitleBarHeight - 84);
    m_outline->setModel(m_model);
    m_outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outline->setExpandsOnDoubleClick(false);
    m_outline->setTextElideMode(Qt::ElideMiddle);
    m_outline->setAccessibleName(QStringLiteral("Items and their files"));
    // The check box column is drawn from CheckImageRole images.
    m_outline->setItemDelegateForColumn(
        RelatedFilesModel::CheckBox,
        new CheckImageDelegate(RelatedFilesModel::CheckImageRole, kBoxLeft, m_outline));
    m_outline->setStyleSheet(QStringLiteral(
        "QTreeView { background: rgb(42, 48, 56); color: rgb(225, 229, 235);"
        " border: 1px solid rgb(62, 70, 81); border-radius: 4px; }"
        "QTreeView::item:selected { background: rgb(29, 80, 140); }"
        "QHeaderView::section { background: rgb(56, 64, 75); color: rgb(190, 196, 205);"
        " border: none; padding: 4px; }"));
    QHeaderView* header = m_outline->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(RelatedFilesModel::Name, QHeaderView::Stretch);
    header->resizeSection(RelatedFilesModel::Size, 100);
    header->resizeSection(RelatedFilesModel::CheckBox, 40);
    // The first item starts expanded so its entries show at once.
    if (m_model->rowCount() > 0) {
        m_outline->expand(m_model->index(0, 0));
    }
    // Only clicks in the check box column toggle; clicks elsewhere just select.
    connect(m_outline, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == RelatedFilesModel::CheckBox) {
            selectRemoveLanguage(index);
        }
    });
    m_outline->installEventFilter(this);
    // Double clicks toggle expansion here, since the view's own expand on double click is turned
    // off.
    connect(m_outline, &QTreeView::doubleClicked, this, &RelatedFilesDialog::openOrClose);
}

void RelatedFilesDialog::setupButtons() {
    constexpr int kButtonTop = kHeight - 52;
    m_cancel = makeButton(QStringLiteral("Cancel"), QStringLiteral("rgb(88, 97, 110)"),
                          {kWidth - 260, kButtonTop, 110, 32});
    m_delete = makeButton(QStringLiteral("Uninstall"), QStringLiteral("rgb(29, 130, 252)"),
                          {kWidth - 130, kButtonTop, 110, 32});
    m_delete->setDefault(true);
    // Uninstall is enabled only while something is ticked; selectRemoveLanguage keeps this up to
    // date.
    m_delete->setEnabled(m_ticks.anyTicked());
    connect(m_cancel, &QPushButton::clicked, this, &RelatedFilesDialog::clickedCancelBtn);
    connect(m_delete, &QPushButton::clicked, this, &RelatedFilesDialog::clickedDeleteBtn);
}

void RelatedFilesDialog::selectRemoveLanguage(const QModelIndex& index) {
    // An entry row toggles that entry and an item row toggles the whole item. An invalid index,
    // such as Space with no current row, toggles nothing.
    if (const auto* entry = m_model->entryAt(index)) {
        m_ticks.toggleEntry(**entry);
    } else if (index.isValid()) {
        m_ticks.toggleItem(static_cast<std::size_t>(index.row()));
    }
    m_delete->setEnabled(m_ticks.anyTicked());
    // Ticks changed in place, so the rows only need repainting.
    m_model->reload();
}

void RelatedFilesDialog::openOrClose(const QModelIndex& index) {
    // Expansion is tracked on column 0, so a double click in any column toggles the row.
    const QModelIndex row = index.siblingAtColumn(0);
    m_outline->setExpanded(row, !m_outline->isExpanded(row));
}

bool RelatedFilesDialog::eventFilter(QObject* watched, QEvent* event) {
    // Space ticks the current row, as a click on its box does.
    if (watched == m_outline && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        selectRemoveLanguage(m_outline->currentIndex());
        // The key is consumed so the view does not also act on it.
        return true;
    }
    return TitledDialog::eventFilter(watched, event);
}

QMessageBox*
RelatedFilesDialog::removalQuestion(const std::vector<RelatedFilesTicks::Entries>& ticked,
                                    QWidget* parent) {
    const UninstallQuestion question(ticked);
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("UninstallQuestion"));
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(QStringLiteral("Uninstall"));
    box->setText(UiText::fromStd(question.text()));
    box->setInformativeText(QStringLiteral("They are deleted, not moved to the Trash."));
    box->addButton(QStringLiteral("Remove"), QMessageBox::DestructiveRole);
    // The yes loses data: Cancel is what Enter and Escape do.
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return box;
}

void RelatedFilesDialog::clickedDeleteBtn() {
    // A second click while the question is open does nothing; m_question turns null once the
    // deleted-on-close box is gone.
    if (m_question || !m_ticks.anyTicked()) {
        return;
    }
    m_question = removalQuestion(m_ticks.tickedLists(), this);
    m_question->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_question, &QMessageBox::finished, this, [this] {
        // Any answer other than Remove leaves the window open and nothing removed.
        if (m_question->buttonRole(m_question->clickedButton()) != QMessageBox::DestructiveRole) {
            return;
        }
        closeWindow();
        QTimer::singleShot(kRemoveDelayMs, this, &RelatedFilesDialog::doRemove);
    });
    m_question->open();
}

void RelatedFilesDialog::doRemove() {
    // With nothing ticked there is no progress window and no job.
    if (!m_ticks.anyTicked()) {
        return;
    }
    showProgress();
    QPointer<RelatedFilesDialog> window(this);
    // The job gets a copy of the ticked lists, so later tick changes do not reach it. It also gets
    // a reference to the file remover, which must outlive the job.
    m_runner.start([lists = m_ticks.tickedLists(), window, &remover = m_removal.fileRemover()](
                       const std::stop_token& stop, const JobRunner::Post& post) {
        // The returned report is not used; the figures are rebuilt from the progress calls.
        UninstallRemoval::run(
            lists,
            [&](const AppItem& entry, const RemovalResult& result, int done, int all) {
                // The job never calls the window directly: each result is posted, and the QPointer
                // drops it if the window is gone by then.
                post([window, path = entry.filePath, result, done, all] {
                    if (window) {
                        window->deleteRelatedFile(path, result, done, all);
                    }
                });
            },
            remover, stop);
    });
}

void RelatedFilesDialog::showProgress() {
    // Fresh figures for each removal, so an earlier run's failures and bytes do not carry over.
    m_figures = {};
    const auto& lists = m_ticks.lists();
    // The end message counts every item in the lists and words them by the kind of the first
    // item's first entry. With no entries it says applications.
    m_figures.setChosen(lists.size(), lists.empty() || lists.front().empty()
                                          ? AppItem::Kind::Application
                                          : lists.front().front()->kind);
    m_uninstallPWC = new UninstallProgressDialog(this, parentWidget());
    m_uninstallPWC->setAttribute(Qt::WA_DeleteOnClose);
    m_uninstallPWC->show();
}

void RelatedFilesDialog::deleteRelatedFile(const std::string& path, const RemovalResult& result,
                                           int done, int all) {
    // Figures are kept even without a progress window, so uninstallEnd still reports every path
    // that stayed.
    m_figures.report(path, result.removed, result.freedBytes, result.reason, done, all);
    // Reports after the progress window was closed change nothing the user sees.
    if (!m_uninstallPWC) {
        return;
    }
    // Once the percentage reaches 100, the end message replaces the label.
    if (m_figures.finished()) {
        m_uninstallPWC->changeLabel(UiText::fromStd(m_figures.message()));
    }
    m_uninstallPWC->changeProgressValue(m_figures.percent(), UiText::fromStd(path));
}

void RelatedFilesDialog::uninstallEnd() {
    // Resetting the model empties the ticks, so the outline shows nothing before closing.
    m_model->clear();
    if (m_delegate != nullptr) {
        // The stayed paths are those of every failed or kept entry, in report order.
        std::vector<std::string> stayed;
        for (const auto& failure : m_figures.failures()) {
            stayed.push_back(failure.path);
        }
        m_delegate->completeCleanRelatedFiles(stayed);
    }
    closeWindow();
}
