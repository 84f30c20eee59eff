#pragma once

#include <QWidget>

// The window's content below the title bar: paints the sidebar and module area backgrounds,
// whose outer bottom corners are rounded so the frameless window has round lower corners.
class MainContentView : public QWidget {
    Q_OBJECT
public:
    explicit MainContentView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
