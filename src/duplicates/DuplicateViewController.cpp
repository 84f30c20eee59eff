/*
 * Hosts the result logic's pages behind one round indicator button, and keeps m_indexPage (0
 * start, 1 progress, 2 results) in step with the page shown. The logic calls back through the
 * delegate methods to switch pages. Each switch sets the button's caption, ring and enabled state.
 * buttonAction sends a press on to whatever the current page does.
 */
#include "duplicates/DuplicateViewController.h"

#include "ui/MLCircularIndicator.h"
#include "ui/ModuleStyle.h"

DuplicateViewController::DuplicateViewController(QWidget* parent)
    : DuplicateViewController(SameFileDeleteViewController::Options{}, parent) {}

DuplicateViewController::DuplicateViewController(SameFileDeleteViewController::Options options,
                                                 QWidget* parent)
    : QWidget(parent) {
    resize(ModuleStyle::kModuleAreaWidth, ModuleStyle::kModuleAreaHeight);
    ModuleStyle::usePageColours(*this);
    m_logic = new SameFileDeleteViewController(this, std::move(options), this);
    m_logic->setGeometry(0, 0, ModuleStyle::kModuleAreaWidth, ModuleStyle::kModuleAreaHeight);
    m_mainButton = new MLCircularIndicator(this);
    // Centres the button across the module area, at a fixed top of 528.
    m_mainButton->move((ModuleStyle::kModuleAreaWidth - m_mainButton->width()) / 2, 528);
    m_mainButton->setNotScan(true);
    m_mainButton->setDelegate(this);
    // Raised so the button stays above the logic widget, which was created first and fills the
    // whole area.
    m_mainButton->raise();
    // Opens on the start page, with an enabled "Add" button.
    backButtonAction();
}

void DuplicateViewController::setMainButton(const QString& caption, bool scanning, bool enabled) {
    m_mainButton->setTextStr(caption);
    m_mainButton->setIsScaning(scanning);
    m_mainButton->setEnabled(enabled);
}

void DuplicateViewController::buttonAction(bool /*isScaning*/) {
    switch (m_indexPage) {
    case 0:
        m_logic->clickScanBtn();
        break;
    case 1:
        m_logic->stopScanBtnClicked();
        break;
    // Any page index other than 0 or 1 is treated as the result page, so the press removes.
    default:
        m_logic->removeBtnClicked();
        break;
    }
}

void DuplicateViewController::changeToProgressView() {
    m_indexPage = 1;
    m_logic->showPage(SameFileDeleteViewController::ProgressPage);
    // The search is stopped from the page; the button only shows the ring.
    setMainButton(QStringLiteral("Stop"), true, false);
}

void DuplicateViewController::changeToDetailView() {
    m_indexPage = 2;
    m_logic->showPage(SameFileDeleteViewController::ResultPage);
    // Remove is enabled only while at least one copy is ticked.
    setMainButton(QStringLiteral("Remove"), false, !m_logic->ticks().allSelectNumArr().empty());
}

void DuplicateViewController::backButtonAction() {
    m_indexPage = 0;
    m_logic->showPage(SameFileDeleteViewController::StartPage);
    setMainButton(QStringLiteral("Add"), false, true);
}

void DuplicateViewController::changeMainButtonStart(bool enabled) {
    // Changes only whether the button is enabled; its caption and ring stay as they are.
    m_mainButton->setEnabled(enabled);
}

void DuplicateViewController::toProWithValue(double value) {
    m_mainButton->setPercentage(value);
}

void DuplicateViewController::showRemovalProgress(bool removing) {
    m_mainButton->setIsScaning(removing);
}
