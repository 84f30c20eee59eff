/*
 * Builds the page shown during a search, using fixed positions across the module's width: a
 * headline, a centred icon slot, the current path, a thin progress bar without text, and the stop
 * button. The widgets are handed out through getters for the search to drive. Only showCurrentPath
 * changes content here.
 */
#include "duplicates/gui/DuplicateProgressView.h"

#include "ui/ModuleStyle.h"

#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

DuplicateProgressView::DuplicateProgressView(QWidget* parent) : QWidget(parent) {
    ModuleStyle::usePageColours(*this);

    auto* headline = new QLabel(QStringLiteral("Looking for identical files…"), this);
    headline->setGeometry(0, 96, ModuleStyle::kModuleAreaWidth, 36);
    headline->setAlignment(Qt::AlignCenter);
    headline->setFont(ModuleStyle::lightFont(24));
    ModuleStyle::setTextColor(*headline, ModuleStyle::headline());

    m_currentIcon = new QLabel(this);
    // Centred horizontally: x = (kModuleAreaWidth − 120) / 2.
    m_currentIcon->setGeometry((ModuleStyle::kModuleAreaWidth - kIconSide) / 2, 160, kIconSide,
                               kIconSide);
    m_currentIcon->setAlignment(Qt::AlignCenter);

    m_currentPath = new QLabel(this);
    m_currentPath->setGeometry(80, 296, 700, 22);
    m_currentPath->setAlignment(Qt::AlignCenter);
    m_currentPath->setFont(ModuleStyle::font(12));
    ModuleStyle::setTextColor(*m_currentPath, ModuleStyle::secondaryText());

    m_progress = new QProgressBar(this);
    m_progress->setGeometry(230, 340, 400, 6);
    // A 0–100 range lets callers set a percentage directly.
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setStyleSheet(
        QStringLiteral("QProgressBar { background: rgb(70, 78, 90); border: none; border-radius: "
                       "3px; } QProgressBar::chunk { background: rgb(57, 184, 251); "
                       "border-radius: 3px; }"));

    m_stop = new QPushButton(QStringLiteral("Stop searching"), this);
    m_stop->setGeometry(380, 370, 100, 24);
    m_stop->setFont(ModuleStyle::font(13));
    m_stop->setStyleSheet(ModuleStyle::flatButtonSheet() +
                          QStringLiteral("QPushButton { text-align: center; }"));
    m_stop->setCursor(Qt::PointingHandCursor);
}

void DuplicateProgressView::showCurrentPath(const QString& path, const QIcon& icon) {
    // The path is cut in the middle to the label's width, so both its start and the file name
    // show; the full path stays in the tooltip.
    m_currentPath->setText(
        m_currentPath->fontMetrics().elidedText(path, Qt::ElideMiddle, m_currentPath->width()));
    m_currentPath->setToolTip(path);
    // A null icon sets an empty pixmap, which clears the slot.
    m_currentIcon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(kIconSide, kIconSide));
}
