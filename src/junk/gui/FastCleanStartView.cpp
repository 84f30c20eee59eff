/*
 * Builds the Junk Cleaner start page: the module's page colours, a 180-point picture placed at
 * (340, 90), and the module's title with a two-line description, laid out by
 * ModuleStyle::addIntroduction.
 */
#include "junk/gui/FastCleanStartView.h"

#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"

#include <QLabel>

FastCleanStartView::FastCleanStartView(QWidget* parent) : QWidget(parent) {
    ModuleStyle::usePageColours(*this);

    auto* picture = new QLabel(this);
    picture->setGeometry(340, 90, 180, 180);
    picture->setPixmap(ImageStore::pixmap(QStringLiteral("junk_start"), {180, 180}));

    ModuleStyle::addIntroduction(
        *this, QStringLiteral("Junk Cleaner"),
        QStringLiteral("Caches, crash reports, old logs, application leftovers and the Trash "
                       "take up space.\nScan to see how much you can free up."),
        300);
}
