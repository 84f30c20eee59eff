/*
 * Builds the removal dialog as a fixed 480 by 240 titled dialog holding a wrapping path label, a 0
 * to 100 bar and a Stop button, and forwards Stop clicks to the delegate. changeProgressValue is
 * the only feed: it shows the current path and percent, and it ends the dialog once the percent
 * reaches 100.
 */
#include "largefiles/gui/LargeFileRemovalDialog.h"

#include "largefiles/gui/LargeFileRemovalDialogDelegate.h"
#include "ui/ModuleStyle.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 240;

} // namespace

LargeFileRemovalDialog::LargeFileRemovalDialog(LargeFileRemovalDialogDelegate* delegate,
                                               QWidget* parent)
    : TitledDialog(QStringLiteral("Removing"), {kWidth, kHeight}, parent), m_delegate(delegate) {
    m_pathLabel = new QLabel(this);
    m_pathLabel->setGeometry(20, kTitleBarHeight + 16, kWidth - 40, 40);
    m_pathLabel->setFont(ModuleStyle::font(13));
    m_pathLabel->setWordWrap(true);
    ModuleStyle::setTextColor(*m_pathLabel, ModuleStyle::text());
    m_progressView = new QProgressBar(this);
    // 440 by 10 at (20, 180) from the bottom left.
    m_progressView->setGeometry(20, kHeight - 180 - 10, 440, 10);
    m_progressView->setRange(0, 100);
    m_progressView->setValue(0);
    m_progressView->setTextVisible(false);
    // Centred horizontally: 240 minus half of the 100-pixel width puts it at x 190, 60 pixels
    // above the bottom edge.
    m_stopButton = makeButton(QStringLiteral("Stop"), QStringLiteral("#d9534f"),
                              {kWidth / 2 - 50, kHeight - 60, 100, 32});
    m_stopButton->setDefault(true);
    connect(m_stopButton, &QPushButton::clicked, this, [this] { m_delegate->stopRemove(); });
}

void LargeFileRemovalDialog::changeProgressValue(int percent, const QString& path) {
    m_pathLabel->setText(path);
    // A percent of 130 shows as 100. Every call at 100 or more closes the dialog first and only
    // then tells the delegate.
    m_progressView->setValue(std::min(percent, 100));
    if (percent >= 100) {
        closeWindow();
        m_delegate->removeEnd();
    }
}
