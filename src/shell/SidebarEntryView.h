#pragma once

#include <QWidget>

class MouseEvent;
struct SidebarEntry;

// The 230x42 view of one sidebar entry; passes presses (and a screen reader's press) on to
// its delegate. While the sidebar has the keyboard focus, the selected entry shows a ring.
class SidebarEntryView : public QWidget {
    Q_OBJECT
public:
    explicit SidebarEntryView(QWidget* parent = nullptr);

    SidebarEntry* dictItem = nullptr;
    MouseEvent* delegate = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
