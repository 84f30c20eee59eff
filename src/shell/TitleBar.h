#pragma once

#include <QWidget>
#include <optional>

class TitleBarButton;

// The window's own 22-point title bar: "bg_lt" over the sidebar, "bg_rt" over the module
// area, a menu button and a close button at the right. Dragging it moves the window.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TitleBar(QWidget* parent = nullptr);

    TitleBarButton* closeButton() const { return m_closeButton; }
    TitleBarButton* menuButton() const { return m_menuButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawImage(QPainter& painter, const QString& name, const QRect& area,
                   const QColor& fallback);

    TitleBarButton* m_closeButton;
    TitleBarButton* m_menuButton;
    // Where the pointer grabbed the window, when the platform cannot move it itself.
    std::optional<QPoint> m_dragOffset;
};
