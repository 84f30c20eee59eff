/*
 * Builds the fixed end page of a fast clean: a back button, a done picture, a "Cleaning completed"
 * headline, a caption and a large value label that starts with no text. Every element sits at a
 * fixed position in module-area coordinates, and the labels are made by one helper so they share
 * width and alignment.
 */
#include "junk/FastCleanEndView.h"

#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The label spans the whole module width with centred alignment, so any text stays centred
// whatever its length; the parent owns it.
QLabel* centredLabel(QWidget* parent, int y, int height, const QFont& font, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setGeometry(0, y, ModuleStyle::kModuleAreaWidth, height);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    ModuleStyle::setTextColor(*label, color);
    return label;
}

} // namespace

FastCleanEndView::FastCleanEndView(QWidget* parent) : QWidget(parent) {
    ModuleStyle::usePageColours(*this);

    m_backHomeButton = ModuleStyle::backButton(this);

    auto* picture = new QLabel(this);
    picture->setGeometry(370, 110, 120, 120);
    picture->setPixmap(ImageStore::pixmap(QStringLiteral("clean_done"), {120, 120}));

    m_completedLabel =
        centredLabel(this, 260, 40, ModuleStyle::lightFont(26), ModuleStyle::headline());
    m_completedLabel->setText(QStringLiteral("Cleaning completed"));

    auto* caption =
        centredLabel(this, 318, 22, ModuleStyle::font(13), ModuleStyle::secondaryText());
    caption->setText(QStringLiteral("Junk files removed"));
    // Kept as a member and left empty here, so the amount removed can be written into it later.
    m_cleanValueLabel =
        centredLabel(this, 342, 44, ModuleStyle::lightFont(32), ModuleStyle::accent());
}
