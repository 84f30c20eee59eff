#pragma once

#include <QWidget>

class MouseEvent;
struct LeftCellEntry;

// The 230x42 view of one sidebar entry; passes presses on to its delegate.
class LeftCellView : public QWidget {
    Q_OBJECT
public:
    explicit LeftCellView(QWidget* parent = nullptr);

    LeftCellEntry* dictItem = nullptr;
    MouseEvent* delegate = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
