/*
 * Builds a fixed 480 by 240 window whose body holds two views at the same place below the title
 * bar. The progress view shows a caption, the bar and the current path; the end view shows the
 * message and OK. changeProgressValue moves the bar and swaps the views at 100, and changeLabel
 * may set the message at any time. Both OK and the title bar's close go through okButtonAction,
 * which tells the delegate once and closes the window.
 */
#include "uninstall/gui/UninstallProgressDialog.h"

#include "ui/ModuleStyle.h"
#include "uninstall/gui/UninstallBar.h"
#include "uninstall/gui/UninstallProgressDelegate.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 240;
// Both body views fill this height, so they stack exactly over each other.
constexpr int kBodyHeight = kHeight - TitledDialog::kTitleBarHeight;

} // namespace

UninstallProgressDialog::UninstallProgressDialog(UninstallProgressDelegate* delegate,
                                                 QWidget* parent)
    : TitledDialog(QStringLiteral("Uninstall"), {kWidth, kHeight}, parent), m_delegate(delegate) {
    setObjectName(QStringLiteral("UninstallProgressDialog"));
    setupProgressView();
    setupEndView();
    // Opens with the bar at 10 percent and an empty path.
    changeProgressValue(10, {});
}

void UninstallProgressDialog::setupProgressView() {
    m_progressView = new QWidget(this);
    m_progressView->setGeometry(0, kTitleBarHeight, kWidth, kBodyHeight);
    auto* caption = new QLabel(QStringLiteral("Removing the selected items…"), m_progressView);
    caption->setGeometry(40, 40, kWidth - 80, 24);
    caption->setFont(ModuleStyle::font(14));
    ModuleStyle::setTextColor(*caption, ModuleStyle::text());
    m_bar = new UninstallBar(m_progressView);
    m_bar->setGeometry(40, 80, kWidth - 80, 8);
    m_pathLabel = new QLabel(m_progressView);
    m_pathLabel->setGeometry(40, 100, kWidth - 80, 40);
    m_pathLabel->setWordWrap(true);
    m_pathLabel->setFont(ModuleStyle::font(12));
    ModuleStyle::setTextColor(*m_pathLabel, ModuleStyle::secondaryText());
}

void UninstallProgressDialog::setupEndView() {
    m_endView = new QWidget(this);
    m_endView->setGeometry(0, kTitleBarHeight, kWidth, kBodyHeight);
    m_messageLabel = new QLabel(m_endView);
    m_messageLabel->setGeometry(30, 16, kWidth - 60, kBodyHeight - 80);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_messageLabel->setFont(ModuleStyle::font(14));
    ModuleStyle::setTextColor(*m_messageLabel, ModuleStyle::text());
    m_okButton = makeButton(QStringLiteral("OK"), QStringLiteral("rgb(29, 130, 252)"),
                            {(kWidth - 100) / 2, kBodyHeight - 52, 100, 32});
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &UninstallProgressDialog::okButtonAction);
    // The end view stays hidden until a value of 100 or more arrives.
    m_endView->hide();
}

void UninstallProgressDialog::changeProgressValue(int value, const QString& path) {
    m_bar->setValue(value);
    m_pathLabel->setText(path);
    // Any value of 100 or more switches views while the bar clamps to 100; a repeated call only
    // shows the end view again.
    if (value >= 100) {
        m_progressView->hide();
        m_endView->show();
        m_okButton->setFocus();
    }
}

void UninstallProgressDialog::changeLabel(const QString& message) {
    m_messageLabel->setText(message);
}

void UninstallProgressDialog::okButtonAction() {
    // The window may be closed again while it closes; the delegate hears of it once.
    if (!m_ended) {
        m_ended = true;
        // The delegate may be null, as in the sample windows.
        if (m_delegate != nullptr) {
            m_delegate->uninstallEnd();
        }
    }
    // The qualified call reaches the base close; the unqualified closeWindow is overridden to call
    // back into this method and would recurse.
    TitledDialog::closeWindow();
}
