#pragma once

#include "ui/ModuleStyle.h"

#include <QWidget>

class MainContentView;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

// The frameless main window: a 22-point title bar over the sidebar and the module area.
// Where its screen has less room it shrinks to the available area: the sidebar stays whole
// (its rows move closer) and only the module area scrolls, so nothing lies out of reach. Closing it
// (from the window manager too) only tells its owner, who decides whether to hide or quit.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    static constexpr int kSidebarWidth = 230;
    static constexpr int kWidth = kSidebarWidth + ModuleStyle::kModuleAreaWidth;
    static constexpr int kTitleBarHeight = 22;
    static constexpr int kContentHeight = ModuleStyle::kModuleAreaHeight;
    static constexpr QSize kPreferredSize{kWidth, kTitleBarHeight + kContentHeight};

    // The body below the title bar, which paints both backgrounds.
    MainContentView* contentView() const { return m_contentView; }
    // Where the sidebar goes (setSidebar) and where the module screens go (860 by 620).
    QWidget* moduleView() const { return m_moduleView; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    // Puts the sidebar at the left of the body, as tall as it.
    void setSidebar(QWidget* sidebar);
    // Puts the title bar above the content, as wide as the window.
    void setTitleBar(QWidget* titleBar);
    // Sizes the window for its screen's available area and centres it there; later changes
    // of that area (a panel, a new scale) refit it where it stands.
    void fitToScreen();

signals:
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupScrollArea();
    void place(const QRect& frame);
    void keepInside(const QRect& available);
    // No horizontal bar for the few points a vertical one takes: the screens keep a wider
    // margin than that at their right.
    void chooseHorizontalBar();

    QVBoxLayout* m_layout;
    MainContentView* m_contentView;
    QHBoxLayout* m_bodyLayout;
    QScrollArea* m_scrollArea;
    QWidget* m_moduleView;
    QMetaObject::Connection m_screenWatch;
};
