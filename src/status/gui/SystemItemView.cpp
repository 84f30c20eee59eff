/*
 * Lays out one dashboard item, 370 by 100, with fixed geometry: the icon on the left, the name and
 * the right-aligned upper figure on one row, the lower figure under them and the bar near the
 * bottom. The rows are placed relative to the bar's top, so moving the bar moves the texts with
 * it. setFigures changes the two figures, the bar and the screen reader's description together.
 */
#include "status/gui/SystemItemView.h"

#include "status/gui/DashboardBar.h"
#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"

#include <QLabel>

namespace {

// Makes one child label with its geometry, pixel font size, colour and alignment set.
QLabel* makeLabel(QWidget* parent, const QRect& geometry, int pixelSize, const QColor& colour,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setFont(ModuleStyle::font(pixelSize));
    label->setAlignment(alignment);
    ModuleStyle::setTextColor(*label, colour);
    return label;
}

} // namespace

SystemItemView::SystemItemView(const QString& icon, const QString& name, QWidget* parent)
    : QWidget(parent) {
    resize(kWidth, kHeight);
    m_iconImageView = new QLabel(this);
    m_iconImageView->setGeometry(16, 22, 56, 56);
    m_iconImageView->setPixmap(ImageStore::pixmap(icon, {56, 56}, devicePixelRatioF()));
    // The bar stands 24 above the item's bottom; the texts above it.
    const int barTop = kHeight - 24 - DashboardBar::kHeight;
    m_nameLabel = makeLabel(this, {96, barTop - 52, 160, 24}, 16, ModuleStyle::headline());
    m_nameLabel->setText(name);
    // From x 256 and 90 wide, the upper figure ends at 346, where the bar (96 plus 250) ends.
    m_totleSizeLabel = makeLabel(this, {256, barTop - 52, 90, 24}, 14, ModuleStyle::text(),
                                 Qt::AlignRight | Qt::AlignVCenter);
    m_lowSizeLabel = makeLabel(this, {96, barTop - 26, 250, 20}, 13, ModuleStyle::secondaryText());
    m_systemSPro = new DashboardBar(this);
    m_systemSPro->move(96, barTop);
    setAccessibleName(name);
}

void SystemItemView::setFigures(const QString& upper, const QString& lower, double bar) {
    m_totleSizeLabel->setText(upper);
    m_lowSizeLabel->setText(lower);
    m_systemSPro->setValue(bar);
    // A screen reader hears both figures joined by a space, such as "16 GB 42.0%".
    setAccessibleDescription(upper + QLatin1Char(' ') + lower);
}
