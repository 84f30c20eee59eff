#pragma once

#include <QWidget>

class DragViewDelegate;
class QMimeData;

// A drop area for files and folders. Dropped file names go to the delegate whole; dropped
// image data is taken and ignored; anything else is refused. A click opens the chooser.
class DragView : public QWidget {
    Q_OBJECT
public:
    explicit DragView(QWidget* parent = nullptr);

    void setDelegate(DragViewDelegate* delegate) { m_delegate = delegate; }
    // The local paths among dropped data, in order.
    static QStringList droppedPaths(const QMimeData& data);
    // Answers whether the drop was taken.
    bool performDragOperation(const QMimeData& data);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static bool isAccepted(const QMimeData& data);

    DragViewDelegate* m_delegate = nullptr;
};
