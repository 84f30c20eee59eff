#pragma once

#include "common/PowerCountdown.h"
#include "ui/QuestionDialog.h"

class QTimer;

// The question before shut down, restart or log out: it names the command, counts down a
// minute on screen and then runs the command by itself, unless Cancel came first.
class PowerQuestionDialog : public QuestionDialog {
    Q_OBJECT
public:
    PowerQuestionDialog(PowerControl::Action action, std::function<void()> act,
                        QWidget* parent = nullptr);

    const PowerCountdown& countdown() const { return m_countdown; }
    // Fires once a second; a test may make it faster.
    QTimer* timer() const { return m_timer; }
    // One second passed: the count goes down, and at zero the command runs.
    void tick();
    void closeWindow() override;

private:
    PowerCountdown m_countdown;
    QTimer* m_timer = nullptr;
};
