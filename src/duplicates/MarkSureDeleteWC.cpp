/*
 * Builds the removal confirmation on TitledDialog: a wrapped, centred message under the title bar
 * and two buttons, each wired to an action that closes the window. Only Continue reaches the
 * delegate, and it does so before closing.
 */
#include "duplicates/MarkSureDeleteWC.h"

#include "duplicates/MarkSureDeleteWCDelegate.h"
#include "ui/ModuleStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 200;

} // namespace

MarkSureDeleteWC::MarkSureDeleteWC(MarkSureDeleteWCDelegate* delegate, QWidget* parent)
    : TitledDialog(QStringLiteral("Remove"), {kWidth, kHeight}, parent), m_delegate(delegate) {
    setObjectName(QStringLiteral("MarkSureDeleteWC"));

    m_message = new QLabel(
        QStringLiteral("The selected files will be deleted at once and can't be restored. "
                       "Do you want to continue?"),
        this);
    // The message spans x 30 to 390 of the 420-pixel width, which leaves a 30-pixel margin on each
    // side.
    m_message->setGeometry(30, kTitleBarHeight + 20, kWidth - 60, 70);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setFont(ModuleStyle::font(14));
    ModuleStyle::setTextColor(*m_message, ModuleStyle::text());

    // Both buttons sit 56 pixels above the bottom edge, at y 144. Cancel spans 90 to 190 and
    // Continue spans 230 to 330, which leaves a 90-pixel margin on each side.
    m_cancel = makeButton(QStringLiteral("Cancel"), QStringLiteral("rgb(88, 97, 110)"),
                          {90, kHeight - 56, 100, 32});
    m_ok = makeButton(QStringLiteral("Continue"), QStringLiteral("rgb(29, 130, 252)"),
                      {230, kHeight - 56, 100, 32});
    m_ok->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &MarkSureDeleteWC::cancelButtonAction);
    connect(m_ok, &QPushButton::clicked, this, &MarkSureDeleteWC::okButtonAction);
}

void MarkSureDeleteWC::cancelButtonAction() {
    closeWindow();
}

void MarkSureDeleteWC::okButtonAction() {
    // The delegate may be null; Continue then only closes the window.
    if (m_delegate) {
        m_delegate->deleteFileButtonAction();
    }
    closeWindow();
}
