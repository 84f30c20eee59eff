/*
 * A titled dialog holding a question, an optional warning line, and Cancel and act buttons,
 * stacked from the top at a fixed width. The constructor builds the widgets and lays them out
 * empty. setTexts fills the labels and lays them out again, so the window's height follows the
 * text. actButtonAction takes the stored action out before closing, so the action runs at most
 * once.
 */
#include "ui/QuestionDialog.h"

#include "ui/ModuleStyle.h"

#include <QLabel>
#include <QPushButton>
#include <utility>

namespace {

constexpr int kWidth = 440;
constexpr int kMargin = 30;
constexpr int kGap = 12;
constexpr int kButtonHeight = 32;
constexpr int kButtonsBelow = 24;

} // namespace

QuestionDialog::QuestionDialog(const QString& title, const QString& actCaption,
                               std::function<void()> act, QWidget* parent)
    : TitledDialog(title, {kWidth, 200}, parent), m_action(std::move(act)) {
    m_question = new QLabel(this);
    m_question->setWordWrap(true);
    m_question->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_question->setFont(ModuleStyle::font(14));
    ModuleStyle::setTextColor(*m_question, ModuleStyle::text());

    m_warning = new QLabel(this);
    m_warning->setWordWrap(true);
    m_warning->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_warning->setFont(ModuleStyle::font(13, QFont::Medium));
    ModuleStyle::setTextColor(*m_warning, ModuleStyle::warningText());

    m_cancel = makeButton(QStringLiteral("Cancel"), QStringLiteral("rgb(88, 97, 110)"), {});
    m_act = makeButton(actCaption, QStringLiteral("rgb(29, 130, 252)"), {});
    // Enter and Escape both keep what is; the act takes its own button.
    m_cancel->setDefault(true);
    m_cancel->setFocus();
    connect(m_cancel, &QPushButton::clicked, this, &QuestionDialog::closeWindow);
    connect(m_act, &QPushButton::clicked, this, &QuestionDialog::actButtonAction);
    setTabOrder(m_cancel, m_act);
    setTabOrder(m_act, closeButton());
    layoutTexts();
}

void QuestionDialog::setTexts(const QString& question, const QString& warning) {
    m_question->setText(question);
    m_warning->setText(warning);
    layoutTexts();
}

void QuestionDialog::layoutTexts() {
    // The labels are 380 wide (440 less two 30-pixel margins), and each is as tall as its wrapped
    // text needs at that width.
    const int textWidth = kWidth - 2 * kMargin;
    int y = kTitleBarHeight + 20;
    m_question->setGeometry(kMargin, y, textWidth, m_question->heightForWidth(textWidth));
    y += m_question->height() + kGap;
    // An empty warning is hidden and takes no space; one extra gap still comes before the buttons.
    m_warning->setVisible(!m_warning->text().isEmpty());
    if (!m_warning->text().isEmpty()) {
        m_warning->setGeometry(kMargin, y, textWidth, m_warning->heightForWidth(textWidth));
        y += m_warning->height() + kGap;
    }
    y += kGap;
    // Two 110-wide buttons sit on either side of the centre line: Cancel spans 100 to 210 and the
    // act spans 230 to 340, leaving a 20-pixel gap.
    m_cancel->setGeometry(kWidth / 2 - 120, y, 110, kButtonHeight);
    m_act->setGeometry(kWidth / 2 + 10, y, 110, kButtonHeight);
    // The height follows the final y, so the window grows with the texts and ends 24 pixels below
    // the buttons.
    setFixedSize(kWidth, y + kButtonHeight + kButtonsBelow);
}

void QuestionDialog::actButtonAction() {
    // Close first: the act may open a window of its own.
    std::function<void()> action = std::exchange(m_action, {});
    closeWindow();
    if (action) {
        action();
    }
}
