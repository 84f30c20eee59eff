/*
 * Hosts the Duplicate File Cleaner: a DuplicateCleanerView that fills the module area, and a round
 * CircularIndicator button raised above it. m_indexPage (0 start, 1 searching, 2 results) is the
 * state the methods share. The view's callbacks change* and backButtonAction set it together with
 * the shown page and the button's caption and state. buttonAction and the Esc key read it to
 * decide whether to add a folder, stop the search or remove. screenshotPages pushes a built sample
 * tree through these same paths to stage pages.
 */
#include "duplicates/gui/DuplicateViewController.h"

#include "duplicates/DuplicateRemoval.h"
#include "duplicates/DuplicateTicks.h"
#include "duplicates/gui/DuplicateOutlineModel.h"
#include "duplicates/gui/DuplicateResultView.h"
#include "duplicates/gui/DuplicateSampleTree.h"
#include "ui/CircularIndicator.h"
#include "ui/ModuleStyle.h"
#include "ui/RemovalQuestionDialog.h"
#include "ui/UiText.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QTreeView>

DuplicateViewController::DuplicateViewController(PrivilegedRemoval& removal, QWidget* parent)
    : DuplicateViewController(DuplicateCleanerView::Options{&removal}, parent) {}

DuplicateViewController::DuplicateViewController(DuplicateCleanerView::Options options,
                                                 QWidget* parent)
    : QWidget(parent) {
    resize(ModuleStyle::kModuleAreaWidth, ModuleStyle::kModuleAreaHeight);
    ModuleStyle::usePageColours(*this);
    m_logic = new DuplicateCleanerView(this, options, this);
    m_logic->setGeometry(0, 0, ModuleStyle::kModuleAreaWidth, ModuleStyle::kModuleAreaHeight);
    m_mainButton = new CircularIndicator(this);
    m_mainButton->move((ModuleStyle::kModuleAreaWidth - m_mainButton->width()) / 2, 528);
    m_mainButton->setNotScan(true);
    m_mainButton->setDelegate(this);
    // Keeps the button above m_logic, which was created first and covers the whole area.
    m_mainButton->raise();
    // Starts on the start page with an enabled "Add"; the qualified name calls this class's
    // version directly.
    DuplicateViewController::backButtonAction();
}

void DuplicateViewController::setMainButton(const QString& caption, bool scanning, bool enabled) {
    m_mainButton->setTextStr(caption);
    m_mainButton->setIsScaning(scanning);
    m_mainButton->setEnabled(enabled);
}

void DuplicateViewController::buttonAction(bool /*isScaning*/) {
    // Any page other than 0 or 1 is taken as the results page, where the button removes.
    switch (m_indexPage) {
    case 0:
        m_logic->clickScanBtn();
        break;
    case 1:
        m_logic->stopScanBtnClicked();
        break;
    default:
        m_logic->removeBtnClicked();
        break;
    }
}

void DuplicateViewController::changeToProgressView() {
    m_indexPage = 1;
    m_logic->showPage(DuplicateCleanerView::ProgressPage);
    // The search is stopped from the page; the button only shows the ring.
    setMainButton(QStringLiteral("Stop"), true, false);
}

void DuplicateViewController::changeToDetailView() {
    m_indexPage = 2;
    m_logic->showPage(DuplicateCleanerView::ResultPage);
    // Remove is enabled only while at least one entry is ticked; a result with nothing ticked
    // shows a disabled "Remove".
    setMainButton(QStringLiteral("Remove"), false, !m_logic->ticks().allSelectNumArr().empty());
}

void DuplicateViewController::backButtonAction() {
    m_indexPage = 0;
    m_logic->showPage(DuplicateCleanerView::StartPage);
    setMainButton(QStringLiteral("Add"), false, true);
}

void DuplicateViewController::changeMainButtonStart(bool enabled) {
    m_mainButton->setEnabled(enabled);
}

void DuplicateViewController::toProWithValue(double value) {
    m_mainButton->setPercentage(value);
}

void DuplicateViewController::showRemovalProgress(bool removing) {
    m_mainButton->setIsScaning(removing);
}

void DuplicateViewController::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter only presses an enabled button, so it cannot remove with nothing ticked, nor act on
    // the progress page, where the button is disabled.
    if (enter && m_mainButton->isEnabled()) {
        m_mainButton->click();
    } else if (key != Qt::Key_Escape || !cancelRunning()) {
        QWidget::keyPressEvent(event);
    }
}

bool DuplicateViewController::cancelRunning() {
    // A running removal is checked before the page, so Esc stops it whichever page is shown.
    if (m_logic->isRemoving()) {
        m_logic->stopRemoveBtnClicked();
    } else if (m_indexPage == 1) {
        m_logic->stopScanBtnClicked();
    } else {
        return false;
    }
    return true;
}

// Each page pairs a name with a function that stages it: a returned widget is a dialog built for
// the shot, and nullptr means the module itself was set up as the page.
std::vector<ScreenshotPage> DuplicateViewController::screenshotPages() {
    // The group's box keeps one copy, which the outline marks.
    const auto tickFirstGroup = [this] {
        showSampleResult();
        // Index 0 is the "holiday.jpg" group of the sample tree.
        const TreeNode::Ptr holiday = m_logic->treeData()->childAtIndex(0);
        m_logic->setObjectValue(m_logic->resultView()->model()->indexOf(
            holiday.get(), DuplicateOutlineModel::Checkbox));
    };
    const auto keptCopy = [tickFirstGroup]() -> std::unique_ptr<QWidget> {
        tickFirstGroup();
        return nullptr;
    };
    const auto lastCopyQuestion = []() -> std::unique_ptr<QWidget> {
        return std::unique_ptr<QWidget>(DuplicateCleanerView::lastCopyQuestion(
            *DuplicateSampleTree::build()->childAtIndex(1), nullptr));
    };
    const auto confirmation = [this, tickFirstGroup]() -> std::unique_ptr<QWidget> {
        tickFirstGroup();
        return std::unique_ptr<QWidget>(m_logic->removalConfirmation(nullptr));
    };
    const auto removalEnd = [this]() -> std::unique_ptr<QWidget> {
        showSampleResult();
        RemovalSummary sample;
        // Sample figures: 2,710,000 bytes freed and one 2,400,000-byte copy that stayed, with its
        // reason.
        sample.addFreed(2'710'000);
        sample.addStayed("/home/you/Backup/old-laptop/phone/DCIM/holiday.jpg: Permission denied",
                         2'400'000);
        m_logic->resultView()->showSummary(&sample);
        return nullptr;
    };
    return {{QStringLiteral("kept-copy"), keptCopy},
            {QStringLiteral("last-copy-question"), lastCopyQuestion},
            {QStringLiteral("removal-confirmation"), confirmation},
            {QStringLiteral("removal-end"), removalEnd}};
}

void DuplicateViewController::showSampleResult() {
    m_logic->updatePathString(QStringLiteral("/home/you"));
    m_logic->showSearchResult(DuplicateSampleTree::build());
    // Opens every group, so each copy shows under its group.
    m_logic->resultView()->outlineView()->expandAll();
    changeToDetailView();
}
