#pragma once

#include "ui/TitledDialog.h"

class QLabel;

// Tells that items on an NTFS volume cannot be erased here; OK closes it, a link leads to
// the help page.
class NtfsNoticeDialog : public TitledDialog {
    Q_OBJECT
public:
    explicit NtfsNoticeDialog(QWidget* parent = nullptr);

    QPushButton* yesButton() const { return m_yesButton; }
    QLabel* messageLabel() const { return m_message; }

private:
    QLabel* m_message = nullptr;
    QPushButton* m_yesButton = nullptr;
};
