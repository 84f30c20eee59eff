#pragma once

#include "tray/QuickSwitch.h"

#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class JobRunner;
class QToolButton;
class SleepLock;

// The tray panel's eight quick switches. It shows the last states read at once (the cache
// that isopen keeps) and reads the live ones off the GUI thread; a click flips the switch,
// changes the desktop setting off the GUI thread and then shows what the desktop really has.
class QuickSwitchesView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 120;

    // sleepLock: the application's; null leaves sleep prevention unavailable.
    // dark: drawn for a panel in the dark scheme.
    QuickSwitchesView(std::shared_ptr<SleepLock> sleepLock, QWidget* parent = nullptr,
                      bool dark = false);
    ~QuickSwitchesView() override;

    QToolButton* button(QuickSwitchId id) const;
    // Shows states without reading them (the screenshot and the cached states).
    void showStates(const std::vector<QuickSwitchState>& states);
    // Reads the live states; they replace the shown ones when read.
    void refresh();
    bool isBusy() const;

signals:
    // The switches show states read from the desktop (after refresh() or a click).
    void statesShown();
    // The screen saver started: the panel is in the way.
    void closeWindows();

private:
    void clicked(QuickSwitchId id);
    void showState(const QuickSwitchState& state);
    void showFailure(QuickSwitchId id, const QString& reason);

    std::shared_ptr<SleepLock> m_sleepLock;
    bool m_dark;
    std::array<QToolButton*, 8> m_buttons{};
    std::unique_ptr<JobRunner> m_runner;
};
