#pragma once

#include "ui/ModuleStyle.h"

#include <QWidget>

class MainContentView;

// The frameless main window: a 22-point title bar over the sidebar and the module area.
// Closing it (from the window manager too) only asks its owner to hide it.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    static constexpr int kSidebarWidth = 230;
    static constexpr int kWidth = kSidebarWidth + ModuleStyle::kModuleAreaWidth;
    static constexpr int kTitleBarHeight = 22;
    static constexpr int kContentHeight = ModuleStyle::kModuleAreaHeight;

    MainContentView* contentView() const { return m_contentView; }

signals:
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MainContentView* m_contentView;
};
