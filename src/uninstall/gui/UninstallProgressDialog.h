#pragma once

#include "ui/TitledDialog.h"

class QLabel;
class QPushButton;
class UninstallBar;
class UninstallProgressDelegate;

// The removal's progress window: the bar and the path being removed, then the end view with
// the message and OK. OK and the close button tell the delegate and close the window, at
// any time.
class UninstallProgressDialog : public TitledDialog {
    Q_OBJECT
public:
    explicit UninstallProgressDialog(UninstallProgressDelegate* delegate,
                                     QWidget* parent = nullptr);

    // The bar at value percent, the path shown; at 100 the end view replaces them.
    void changeProgressValue(int value, const QString& path);
    void changeLabel(const QString& message);
    void okButtonAction();
    void closeWindow() override { okButtonAction(); }

    QWidget* progressView() const { return m_progressView; }
    UninstallBar* bar() const { return m_bar; }
    QLabel* pathLabel() const { return m_pathLabel; }
    QWidget* endView() const { return m_endView; }
    QLabel* messageLabel() const { return m_messageLabel; }
    QPushButton* okButton() const { return m_okButton; }

private:
    void setupProgressView();
    void setupEndView();

    UninstallProgressDelegate* m_delegate;
    QWidget* m_progressView = nullptr;
    UninstallBar* m_bar = nullptr;
    QLabel* m_pathLabel = nullptr;
    QWidget* m_endView = nullptr;
    QLabel* m_messageLabel = nullptr;
    QPushButton* m_okButton = nullptr;
    bool m_ended = false;
};
