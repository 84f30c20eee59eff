#pragma once

#include <QWidget>

// The removal's bar: a track filled to the value's percentage.
class UninstallBar : public QWidget {
    Q_OBJECT
public:
    explicit UninstallBar(QWidget* parent = nullptr);

    int value() const { return m_value; }
    // 0 to 100; values past either end are held at it.
    void setValue(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_value = 0;
};
