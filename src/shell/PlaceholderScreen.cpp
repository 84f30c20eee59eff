#include "shell/PlaceholderScreen.h"

#include "shell/ModuleTable.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(int viewID, QWidget* parent)
    : QWidget(parent), m_viewID(viewID) {
    auto* title = new QLabel(QLatin1String(kModules.at(static_cast<size_t>(viewID)).title), this);
    title->setObjectName(QStringLiteral("screenTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPixelSize(22);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor(187, 193, 200));
    title->setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
}
