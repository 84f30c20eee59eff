#pragma once

#include "ui/ModuleStyle.h"

#include <QWidget>

class MainContentView;
class QScrollArea;
class QVBoxLayout;

// The frameless main window: a 22-point title bar over the sidebar and the module area.
// Where its screen has less room it shrinks to the available area and the content scrolls,
// so nothing lies out of reach. Closing it (from the window manager too) only tells its owner,
// who decides whether to hide or quit.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    static constexpr int kSidebarWidth = 230;
    static constexpr int kWidth = kSidebarWidth + ModuleStyle::kModuleAreaWidth;
    static constexpr int kTitleBarHeight = 22;
    static constexpr int kContentHeight = ModuleStyle::kModuleAreaHeight;
    static constexpr QSize kPreferredSize{kWidth, kTitleBarHeight + kContentHeight};

    MainContentView* contentView() const { return m_contentView; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    // Puts the title bar above the content, as wide as the window.
    void setTitleBar(QWidget* titleBar);
    // Sizes the window for its screen's available area and centres it there; later changes
    // of that area (a panel, a new scale) refit it where it stands.
    void fitToScreen();

signals:
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setupScrollArea();
    void place(const QRect& frame);
    void keepInside(const QRect& available);

    QVBoxLayout* m_layout;
    QScrollArea* m_scrollArea;
    MainContentView* m_contentView;
    QMetaObject::Connection m_screenWatch;
};
