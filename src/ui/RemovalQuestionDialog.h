#pragma once

#include "ui/TitledDialog.h"

class RemovalQuestionDelegate;
class NamesList;
class QLabel;
class QPushButton;

// The confirmation before files are deleted for good: a modal window with its own title bar,
// a message, Cancel and Continue. Continue tells the delegate; every way out closes the window.
class RemovalQuestionDialog : public TitledDialog {
    Q_OBJECT
public:
    explicit RemovalQuestionDialog(RemovalQuestionDelegate* delegate, QWidget* parent = nullptr);

    // A line under the message in the warning colour (what cannot be had back at all);
    // empty hides it.
    void setWarning(const QString& text);
    // The lines naming what goes, under the message ("and N more" last); none hides them.
    void setNames(const QStringList& lines);

    QLabel* messageLabel() const { return m_message; }
    QLabel* warningLabel() const { return m_warning; }
    NamesList* namesList() const { return m_names; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* okButton() const { return m_ok; }

    void cancelButtonAction();
    void okButtonAction();

private:
    void setupKeyboard();
    // The names, then the warning, then the buttons, the window as tall as they need.
    void relayout();

    RemovalQuestionDelegate* m_delegate;
    QLabel* m_message = nullptr;
    NamesList* m_names = nullptr;
    QLabel* m_warning = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_ok = nullptr;
};
