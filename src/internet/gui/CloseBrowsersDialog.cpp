/*
 * Builds the close-browsers prompt at fixed geometry: a wrapped, centred note label that
 * changeNodeLabelWithStr fills, and two buttons wired to the two actions. Only Close reaches the
 * delegate; Cancel and the window's own close leave it untold.
 */
#include "internet/gui/CloseBrowsersDialog.h"

#include "internet/gui/CloseBrowsersDialogDelegate.h"
#include "ui/ModuleStyle.h"

#include <QLabel>
#include <QPushButton>

CloseBrowsersDialog::CloseBrowsersDialog(QWidget* parent)
    : TitledDialog(QStringLiteral("Close Browsers"), QSize(420, 200), parent) {
    m_noteLabel = new QLabel(this);
    m_noteLabel->setGeometry(30, 60, 360, 60);
    m_noteLabel->setWordWrap(true);
    m_noteLabel->setAlignment(Qt::AlignCenter);
    m_noteLabel->setFont(ModuleStyle::lightFont(15));
    ModuleStyle::setTextColor(*m_noteLabel, ModuleStyle::text());
    m_cancelButton =
        makeButton(QStringLiteral("Cancel"), QStringLiteral("#5a6370"), QRect(100, 140, 100, 32));
    m_closeButton =
        makeButton(QStringLiteral("Close"), QStringLiteral("#1d82fc"), QRect(220, 140, 100, 32));
    // Enter and Return press Cancel, so a quick key press never ends a browser.
    m_cancelButton->setDefault(true);
    connect(m_cancelButton, &QPushButton::clicked, this, &CloseBrowsersDialog::cancelButtonAction);
    connect(m_closeButton, &QPushButton::clicked, this, &CloseBrowsersDialog::closeButtonAction);
}

void CloseBrowsersDialog::changeNodeLabelWithStr(const QString& message) {
    m_noteLabel->setText(message);
}

QString CloseBrowsersDialog::noteText() const {
    return m_noteLabel->text();
}

void CloseBrowsersDialog::cancelButtonAction() {
    closeWindow();
}

void CloseBrowsersDialog::closeButtonAction() {
    // The window closes before the delegate is told. Without a delegate, Close only closes.
    closeWindow();
    if (m_delegate != nullptr) {
        m_delegate->closeBrowserButtonAction();
    }
}
