#pragma once

#include "ui/TitledDialog.h"

class MarkSureDeleteWCDelegate;
class QLabel;
class QPushButton;

// The confirmation before files are deleted for good: a modal window with its own title bar,
// a message, Cancel and Continue. Continue tells the delegate; every way out closes the window.
class MarkSureDeleteWC : public TitledDialog {
    Q_OBJECT
public:
    explicit MarkSureDeleteWC(MarkSureDeleteWCDelegate* delegate, QWidget* parent = nullptr);

    QLabel* messageLabel() const { return m_message; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* okButton() const { return m_ok; }

    void cancelButtonAction();
    void okButtonAction();

private:
    MarkSureDeleteWCDelegate* m_delegate;
    QLabel* m_message = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_ok = nullptr;
};
