#pragma once

#include <QWidget>

class MainContentView;

// The frameless main window: 1090 wide, a 22-point title bar over 620 points of content.
// Closing it (from the window manager too) only asks its owner to hide it.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    static constexpr int kWidth = 1090;
    static constexpr int kTitleBarHeight = 22;
    static constexpr int kContentHeight = 620;

    MainContentView* contentView() const { return m_contentView; }

signals:
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MainContentView* m_contentView;
};
