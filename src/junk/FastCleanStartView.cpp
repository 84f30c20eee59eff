/*
 * Builds the static start page of the Junk Cleaner: a picture, a title and a short description at
 * fixed positions on an 860 px wide page.
 */
#include "junk/FastCleanStartView.h"

#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"

#include <QLabel>

FastCleanStartView::FastCleanStartView(QWidget* parent) : QWidget(parent) {
    ModuleStyle::usePageColours(*this);

    auto* picture = new QLabel(this);
    // x 340 with width 180 puts the picture's middle at 430, the centre of the 860 px page.
    picture->setGeometry(340, 90, 180, 180);
    picture->setPixmap(ImageStore::pixmap(QStringLiteral("junk_start"), {180, 180}));

    auto* title = new QLabel(QStringLiteral("Junk Cleaner"), this);
    // The title spans the whole 860 px width, so centred text sits in the middle of the page.
    title->setGeometry(0, 300, 860, 40);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(ModuleStyle::lightFont(28));
    ModuleStyle::setTextColor(*title, ModuleStyle::headline());

    auto* description = new QLabel(
        QStringLiteral("Caches, crash reports, old logs, application leftovers and the Trash "
                       "take up space.\nScan to see how much you can free up."),
        this);
    description->setGeometry(130, 352, 600, 48);
    description->setAlignment(Qt::AlignCenter);
    description->setFont(ModuleStyle::font(13));
    ModuleStyle::setTextColor(*description, ModuleStyle::secondaryText());
}
