#pragma once

#include "ui/TitledDialog.h"

class CloseBrowsersDialogDelegate;
class QLabel;
class QPushButton;

// Asks the user to let the running browsers be closed. Cancel (the default: ending a browser
// may lose what it shows) and the window's close button only close it; Close closes it and
// tells the delegate.
class CloseBrowsersDialog : public TitledDialog {
    Q_OBJECT
public:
    explicit CloseBrowsersDialog(QWidget* parent = nullptr);

    void setDelegate(CloseBrowsersDialogDelegate* delegate) { m_delegate = delegate; }
    void changeNodeLabelWithStr(const QString& message);
    QString noteText() const;
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* closeBrowsersButton() const { return m_closeButton; }

    void cancelButtonAction();
    void closeButtonAction();

private:
    QLabel* m_noteLabel = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    CloseBrowsersDialogDelegate* m_delegate = nullptr;
};
