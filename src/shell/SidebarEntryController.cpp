/*
 * Builds and drives one sidebar cell. The constructor makes the cell view as a child of parentView
 * and stacks three labels on it: highlight image, then icon, then name, so the later two draw over
 * the highlight. setItem binds the shared entry and makes this controller the view's delegate.
 * refreshCellView reads dictItem without a null check, so it must follow setItem. A press comes
 * back from the view through mouseDown and reaches the sidebar's delegate only when the registry
 * allows it.
 */
#include "shell/SidebarEntryController.h"

#include "shell/MainWindow.h"
#include "shell/ScreenRegistry.h"
#include "shell/SidebarEntry.h"
#include "shell/SidebarEntryDelegate.h"
#include "shell/SidebarEntryView.h"
#include "ui/AccessibleControl.h"
#include "ui/ImageStore.h"

#include <QLabel>

namespace {
constexpr QSize kCellSize(MainWindow::kSidebarWidth, 42);
constexpr QSize kIconSize(20, 20);
const QColor kSelectedNameColor(57, 184, 251);
const QColor kNameColor(187, 193, 200);
} // namespace

SidebarEntryController::SidebarEntryController(ScreenRegistry& viewMan, QWidget* parentView)
    : QObject(parentView), m_viewMan(viewMan), m_view(new SidebarEntryView(parentView)) {
    m_view->resize(kCellSize);

    // Created first so it lies beneath the icon and name labels that follow.
    selectBgImageView = new QLabel(m_view);
    selectBgImageView->setGeometry(QRect(QPoint(0, 0), kCellSize));
    selectBgImageView->setPixmap(
        ImageStore::pixmap(QStringLiteral("sidebar_sel"), kCellSize, m_view->devicePixelRatioF()));

    iconImageView = new QLabel(m_view);
    iconImageView->setGeometry(QRect(QPoint(30, 11), kIconSize));

    nameLabel = new QLabel(m_view);
    // The name starts at x 62, past the icon that spans x 30 to 50, and fills the row's height so
    // the vertical centring puts the text mid-row.
    nameLabel->setGeometry(62, 0, kCellSize.width() - 62, kCellSize.height());
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = nameLabel->font();
    font.setPixelSize(13);
    nameLabel->setFont(font);
}

void SidebarEntryController::setHeight(int height) {
    m_view->resize(kCellSize.width(), height);
    selectBgImageView->setGeometry(0, 0, kCellSize.width(), height);
    // The highlight pixmap was loaded at the full 42-pixel height, so it is stretched to the new
    // height rather than cropped.
    selectBgImageView->setScaledContents(true);
    // Keeps the icon vertically centred: at 42 high, (42 - 20) / 2 = 11, the y the constructor
    // uses.
    iconImageView->move(30, (height - kIconSize.height()) / 2);
    nameLabel->resize(kCellSize.width() - 62, height);
}

void SidebarEntryController::setItem(SidebarEntry* entry) {
    dictItem = entry;
    m_view->dictItem = entry;
    m_view->delegate = this;
    nameLabel->setText(entry->CellName);
    m_view->setAccessibleName(entry->CellName);
}

void SidebarEntryController::refreshCellView() {
    const bool selected = dictItem->CellSelected;
    // Remembered so iconName() reports the image actually shown.
    m_iconName = selected ? dictItem->CellSelIcon : dictItem->CellIcon;
    iconImageView->setPixmap(
        ImageStore::pixmap(m_iconName, kIconSize, m_view->devicePixelRatioF()));

    QPalette palette = nameLabel->palette();
    palette.setColor(QPalette::WindowText, selected ? kSelectedNameColor : kNameColor);
    nameLabel->setPalette(palette);

    selectBgImageView->setVisible(selected);
    // The selection is also exposed to assistive technology as the view's checked state.
    AccessibleControl::setChecked(*m_view, selected ? Qt::Checked : Qt::Unchecked);
    m_view->update();
}

void SidebarEntryController::mouseDown(SidebarEntry* entry) {
    // A press does nothing while the registry refuses the entry's id or no delegate has been set.
    if (!m_viewMan.checkCanClick(entry->CellID) || delegate == nullptr) {
        return;
    }
    delegate->selectCellView(entry);
}
