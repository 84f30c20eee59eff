/*
 * Asks before removing files, with a fixed message, an optional list of names, an optional
 * warning, and Cancel and Continue buttons. The names and the warning sit below the message.
 * relayout grows the window by their heights and moves the warning and the buttons down to match.
 * Continue tells the delegate, when there is one, and then closes, while Cancel only closes.
 */
#include "ui/RemovalQuestionDialog.h"

#include "ui/ModuleStyle.h"
#include "ui/NamesList.h"
#include "ui/RemovalQuestionDelegate.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 200;
constexpr int kWarningHeight = 30;
constexpr int kButtonsFromBottom = 56;
// This is where the names list starts: below the message's 70-pixel box, which begins 20 pixels
// under the title bar, with 4 pixels to spare.
constexpr int kBelowMessage = TitledDialog::kTitleBarHeight + 94;

} // namespace

RemovalQuestionDialog::RemovalQuestionDialog(RemovalQuestionDelegate* delegate, QWidget* parent)
    : TitledDialog(QStringLiteral("Remove"), {kWidth, kHeight}, parent), m_delegate(delegate) {
    setObjectName(QStringLiteral("RemovalQuestionDialog"));

    m_message = new QLabel(
        QStringLiteral("The selected files will be deleted at once and can't be restored. "
                       "Do you want to continue?"),
        this);
    m_message->setGeometry(30, kTitleBarHeight + 20, kWidth - 60, 70);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setFont(ModuleStyle::font(14));
    ModuleStyle::setTextColor(*m_message, ModuleStyle::text());

    m_names = new NamesList(this);
    // The list starts with zero height. NamesList::setNames gives it its own height, and it stays
    // hidden until it has lines.
    m_names->setGeometry(30, kBelowMessage, kWidth - 60, 0);

    m_warning = new QLabel(this);
    // The warning sits where the names would start and is 8 pixels shorter than the room relayout
    // reserves for it. relayout moves it below any names.
    m_warning->setGeometry(30, kBelowMessage, kWidth - 60, kWarningHeight - 8);
    m_warning->setAlignment(Qt::AlignCenter);
    m_warning->setFont(ModuleStyle::font(13, QFont::Medium));
    ModuleStyle::setTextColor(*m_warning, ModuleStyle::warningText());
    m_warning->hide();

    m_cancel = makeButton(QStringLiteral("Cancel"), QStringLiteral("rgb(88, 97, 110)"),
                          {90, kHeight - kButtonsFromBottom, 100, 32});
    m_ok = makeButton(QStringLiteral("Continue"), QStringLiteral("rgb(29, 130, 252)"),
                      {230, kHeight - kButtonsFromBottom, 100, 32});
    m_ok->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &RemovalQuestionDialog::cancelButtonAction);
    connect(m_ok, &QPushButton::clicked, this, &RemovalQuestionDialog::okButtonAction);
    setupKeyboard();
}

void RemovalQuestionDialog::setupKeyboard() {
    // Esc cancels (QDialog's reject), Enter continues (the default button); Tab goes through
    // the two answers before the title bar's close button.
    setTabOrder(m_cancel, m_ok);
    setTabOrder(m_ok, closeButton());
}

void RemovalQuestionDialog::setWarning(const QString& text) {
    m_warning->setText(text);
    m_warning->setVisible(!text.isEmpty());
    relayout();
}

void RemovalQuestionDialog::setNames(const QStringList& lines) {
    m_names->setNames(lines);
    relayout();
}

void RemovalQuestionDialog::relayout() {
    // A list adds its line height plus a 6-pixel gap. For example, three names give 54 + 6 = 60,
    // so with a warning the window is 200 + 60 + 30 = 290 high and the buttons sit at 234.
    const int names = m_names->linesHeight() > 0 ? m_names->linesHeight() + 6 : 0;
    m_warning->move(m_warning->x(), kBelowMessage + names);
    const int height = kHeight + names + (m_warning->text().isEmpty() ? 0 : kWarningHeight);
    setFixedSize(kWidth, height);
    for (QPushButton* button : {m_cancel, m_ok}) {
        button->move(button->x(), height - kButtonsFromBottom);
    }
}

void RemovalQuestionDialog::cancelButtonAction() {
    closeWindow();
}

void RemovalQuestionDialog::okButtonAction() {
    // With no delegate, Continue only closes the window.
    if (m_delegate) {
        m_delegate->deleteFileButtonAction();
    }
    closeWindow();
}
