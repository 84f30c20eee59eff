/*
 * Hosts the large-file list view and drives the round button over it according to which page is
 * showing. The list view calls back through the delegate overrides: showDetailPage,
 * listFileBackButtonAction and changeToRemoveButton each set m_indePage (0, 1 or 2) together with
 * the button's caption, spin and enabled state, and toProWithValue feeds it the scan percentage. A
 * press of the button, or Enter, comes back through buttonAction, which picks the list view's
 * action from m_indePage alone. The page number and the caption therefore must change in the same
 * call. screenshotPages stages sample results and dialogs for captures.
 */
#include "largefiles/gui/LargeFileViewController.h"

#include "common/RemovalSummary.h"
#include "largefiles/gui/LargeFileRemovalDialog.h"
#include "largefiles/gui/LargeFileSampleTree.h"
#include "largefiles/gui/LargeFileSortProxy.h"
#include "largefiles/gui/LargeFileTreeModel.h"
#include "ui/CircularIndicator.h"
#include "ui/ModuleStyle.h"
#include "ui/RemovalQuestionDialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTreeView>

LargeFileViewController::LargeFileViewController(PrivilegedRemoval& removal, QWidget* parent)
    : LargeFileViewController(removal, LargeFileListView::Options{}, parent) {}

LargeFileViewController::LargeFileViewController(PrivilegedRemoval& removal,
                                                 LargeFileListView::Options options,
                                                 QWidget* parent)
    : QWidget(parent) {
    resize(ModuleStyle::kModuleAreaWidth, ModuleStyle::kModuleAreaHeight);
    ModuleStyle::usePageColours(*this);
    // The list view is given this object twice, and the page methods below are the delegate
    // overrides it can call back.
    m_listFileVC = new LargeFileListView(this, removal, options, this);
    m_mainButton = new CircularIndicator(this);
    m_mainButton->move((ModuleStyle::kModuleAreaWidth - m_mainButton->width()) / 2, 528);
    m_mainButton->setNotScan(true);
    // Presses of the round button come back to this object's buttonAction.
    m_mainButton->setDelegate(this);
    // Keeps the round button stacked above the list view's pages, which share this parent.
    m_mainButton->raise();
    // This class's own start page: no override can exist yet while constructing.
    LargeFileViewController::listFileBackButtonAction();
}

// Caption, spin and enabled state are set together, so no page keeps a state left over from the
// previous one.
void LargeFileViewController::setMainButton(const QString& caption, bool scanning, bool enabled) {
    m_mainButton->setTextStr(caption);
    m_mainButton->setIsScaning(scanning);
    m_mainButton->setEnabled(enabled);
}

// The flag passed in is ignored; m_indePage alone decides, and any page other than 0 or 1 deletes
// the files.
void LargeFileViewController::buttonAction(bool /*isScaning*/) {
    switch (m_indePage) {
    case 0:
        m_listFileVC->selectFileButtonAction();
        break;
    case 1:
        m_listFileVC->stopScanButtonAction();
        break;
    default:
        m_listFileVC->deleteFiles();
        break;
    }
}

// While scanning, the button spins as Stop and stays enabled so the scan can be cancelled.
void LargeFileViewController::showDetailPage() {
    m_indePage = 1;
    setMainButton(QStringLiteral("Stop"), true, true);
}

void LargeFileViewController::listFileBackButtonAction() {
    m_indePage = 0;
    // The ring is reset so the next scan's progress starts from zero.
    m_mainButton->setPercentage(0);
    setMainButton(QStringLiteral("Add"), false, true);
}

void LargeFileViewController::changeToRemoveButton() {
    m_indePage = 2;
    // Remove starts disabled; on this page only changeMainButtonStart turns it back on.
    setMainButton(QStringLiteral("Remove"), false, false);
}

void LargeFileViewController::changeMainButtonStart(bool enabled) {
    m_mainButton->setEnabled(enabled);
}

void LargeFileViewController::toProWithValue(double value) {
    m_mainButton->setPercentage(value);
}

void LargeFileViewController::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Enter goes through the button only when it is enabled, so a disabled Remove cannot be
    // triggered from the keyboard.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_mainButton->isEnabled()) {
        m_mainButton->click();
    } else if (key == Qt::Key_Escape && m_indePage == 1) {
        m_listFileVC->stopScanButtonAction();
    } else if (key == Qt::Key_Escape && m_indePage == 2 && !m_listFileVC->isRemoving()) {
        m_listFileVC->backButtonAction();
    } else {
        QWidget::keyPressEvent(event);
    }
}

// Each entry pairs a page name with a lambda that stages it: lambdas answering null stage this
// screen in place, the others hand back a dialog built for the shot.
std::vector<ScreenshotPage> LargeFileViewController::screenshotPages() {
    const auto results = [this]() -> std::unique_ptr<QWidget> {
        m_listFileVC->showSample(LargeFileSampleTree::build());
        QTreeView* outline = m_listFileVC->outlineView();
        // Opens the third top-level row of the sample tree.
        outline->expand(m_listFileVC->model()->index(2, 0));
        const QModelIndex first = m_listFileVC->model()->index(0, 0);
        // Emits the view's clicked signal for the first row, as a user's click would.
        m_listFileVC->outlineView()->clicked(first);
        return nullptr;
    };
    const auto confirmation = [this]() -> std::unique_ptr<QWidget> {
        // Built without a parent, so the returned pointer alone owns the dialog.
        return std::unique_ptr<QWidget>(m_listFileVC->removalConfirmation(nullptr));
    };
    const auto removal = [this]() -> std::unique_ptr<QWidget> {
        auto dialog = std::make_unique<LargeFileRemovalDialog>(m_listFileVC);
        dialog->changeProgressValue(50,
                                    QStringLiteral("/home/you/Videos/Trip 2023/holiday-2023.mkv"));
        return dialog;
    };
    const auto removalEnd = [this]() -> std::unique_ptr<QWidget> {
        m_listFileVC->showSample(LargeFileSampleTree::build());
        RemovalSummary sample;
        // A summary with one freed and one kept entry, so the end page shows both kinds.
        sample.addFreed(4'200'000'000);
        sample.addStayed("/home/you/Videos/locked.mkv: Operation not permitted", 900'000'000);
        m_listFileVC->showRemovalEnd(sample);
        return nullptr;
    };
    const auto ageFilter = [this]() -> std::unique_ptr<QWidget> {
        m_listFileVC->showSample(LargeFileSampleTree::build());
        // The filter is chosen by its visible text, which must match one of the combo box's items.
        m_listFileVC->ageFilter()->setCurrentText(QStringLiteral("Older than 1 year"));
        m_listFileVC->outlineView()->expandAll();
        return nullptr;
    };
    return {{QStringLiteral("results"), results},
            {QStringLiteral("removal-confirmation"), confirmation},
            {QStringLiteral("removal-progress"), removal},
            {QStringLiteral("removal-end"), removalEnd},
            {QStringLiteral("age-filter"), ageFilter}};
}
