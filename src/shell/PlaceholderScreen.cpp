/*
 * Lays out one centred 22-pixel label. Once the shell gives the screen its id, the label shows
 * that module's title from ModuleList.
 */
#include "shell/PlaceholderScreen.h"

#include "shell/ModuleList.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(QWidget* parent) : QWidget(parent), m_title(new QLabel(this)) {
    QLabel* title = m_title;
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

void PlaceholderScreen::setViewID(int viewID) {
    ViewDelegate::setViewID(viewID);
    // The base class records the id first; at() throws std::out_of_range for an id outside the
    // installed list.
    m_title->setText(QLatin1String(ModuleList::rows().at(static_cast<size_t>(viewID)).info.title));
}
