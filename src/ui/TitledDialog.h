#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// A modal window with the suite's own title bar: 40 high, a close button at its left, the
// title in its middle, and dragging it moves the window. Every way out (the close button,
// Escape) goes through closeWindow().
class TitledDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTitleBarHeight = 40;

    TitledDialog(const QString& title, QSize size, QWidget* parent);

    QPushButton* closeButton() const { return m_close; }
    // Application-modal, centred on window, and deleted once closed; open() still shows it.
    void placeOver(QWidget* window);
    // Ends the modal run and closes the window.
    virtual void closeWindow();
    void reject() override { closeWindow(); }

protected:
    // A button with a white caption on a face of the given colour.
    QPushButton* makeButton(const QString& caption, const QString& colour, const QRect& geometry);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPushButton* m_close = nullptr;
    QPoint m_dragOffset;
};
