#pragma once

#include <QDialog>

class MarkSureDeleteWCDelegate;
class QLabel;
class QPushButton;

// The confirmation before files are deleted for good: a modal window with its own title bar,
// a message, Cancel and Continue. Continue tells the delegate; every way out closes the window.
class MarkSureDeleteWC : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTitleBarHeight = 40;

    explicit MarkSureDeleteWC(MarkSureDeleteWCDelegate* delegate, QWidget* parent = nullptr);

    // A line under the message in the warning colour (what cannot be had back at all);
    // empty hides it.
    void setWarning(const QString& text);

    QLabel* messageLabel() const { return m_message; }
    QLabel* warningLabel() const { return m_warning; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* closeButton() const { return m_close; }

    void cancelButtonAction();
    void okButtonAction();
    void closeWindow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPushButton* makeButton(const QString& caption, const QString& colour, int x);
    void setupKeyboard();

    MarkSureDeleteWCDelegate* m_delegate;
    QLabel* m_message = nullptr;
    QLabel* m_warning = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_close = nullptr;
    QPoint m_dragOffset;
};
