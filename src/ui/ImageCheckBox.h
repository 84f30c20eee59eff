#pragma once

#include "ui/KeyboardFocus.h"

#include <QAbstractButton>
#include <QString>

// A check box drawn as one of the shared check images ("sel", "unsel", "halfsel", "disable")
// in the middle of the widget. Space ticks it (on the press, the same path a screen reader's
// press takes), Enter goes on to the page's default button, and a focus ring shows only while
// the keyboard is in use. Screen readers know it as a check box with its state; name it with
// setAccessibleName().
class ImageCheckBox : public QAbstractButton {
    Q_OBJECT
public:
    ImageCheckBox(int boxSide, QWidget* parent = nullptr);

    void setImage(const QString& name);
    QString image() const { return m_image; }

    QSize sizeHint() const override { return {m_boxSide, m_boxSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_boxSide;
    QString m_image;
    KeyboardFocus m_keyboardFocus;
};
