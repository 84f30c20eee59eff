#pragma once

#include <QWidget>

class DragOneFileViewDelegate;

// The add page's drop area: takes the first dropped item when it is a folder; a click asks
// for a folder instead.
class DragOneFileView : public QWidget {
    Q_OBJECT
public:
    explicit DragOneFileView(DragOneFileViewDelegate* delegate, QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DragOneFileViewDelegate* m_delegate;
};
