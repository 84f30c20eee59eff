#pragma once

#include "ui/TitledDialog.h"

#include <functional>

class QLabel;
class QPushButton;

// A question before something that cannot be taken back: the question, a line under it in the
// warning colour, Cancel and the act's own button. The act runs once, only from that button
// (or from a subclass); every other way out leaves everything as it was.
class QuestionDialog : public TitledDialog {
    Q_OBJECT
public:
    QuestionDialog(const QString& title, const QString& actCaption, std::function<void()> act,
                   QWidget* parent = nullptr);

    // The window grows to hold the question, however many lines it has.
    void setTexts(const QString& question, const QString& warning);

    QLabel* questionLabel() const { return m_question; }
    QLabel* warningLabel() const { return m_warning; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* actButton() const { return m_act; }

    // Acts (once) and closes.
    void actButtonAction();

private:
    void layoutTexts();

    std::function<void()> m_action;
    QLabel* m_question = nullptr;
    QLabel* m_warning = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_act = nullptr;
};
