/*
 * A question dialog that counts down once a second and runs the power command by itself when the
 * countdown says it is due. PowerCountdown supplies the texts. tick refreshes the warning line and
 * then calls actButtonAction, which closes the dialog and so stops the timer.
 */
#include "ui/PowerQuestionDialog.h"

#include "ui/UiText.h"

#include <QLabel>
#include <QTimer>

PowerQuestionDialog::PowerQuestionDialog(PowerControl::Action action, std::function<void()> act,
                                         QWidget* parent)
    : QuestionDialog(UiText::fromStd(PowerCountdown(action).actCaption()),
                     UiText::fromStd(PowerCountdown(action).actCaption()), std::move(act), parent),
      m_countdown(action) {
    setObjectName(QStringLiteral("PowerQuestionDialog"));
    setTexts(UiText::fromStd(m_countdown.question()), UiText::fromStd(m_countdown.countdownText()));
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &PowerQuestionDialog::tick);
    m_timer->start();
}

// The label is updated before acting, so the last count shows even on the tick that runs the
// command.
void PowerQuestionDialog::tick() {
    const bool due = m_countdown.tick();
    warningLabel()->setText(UiText::fromStd(m_countdown.countdownText()));
    if (due) {
        actButtonAction();
    }
}

void PowerQuestionDialog::closeWindow() {
    // A closed question never acts later.
    m_timer->stop();
    QuestionDialog::closeWindow();
}
