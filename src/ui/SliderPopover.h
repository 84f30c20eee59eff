#pragma once

#include <QWidget>
#include <memory>

class QPushButton;
class QSlider;

// The body both small level popovers share: a 32 by 130 panel with a vertical slider centred
// in it and a button below that turns the level all the way down. Leaving the panel is
// reported to mouseExitForPopView(), which tells the host.
class SliderPopover : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 130;

protected:
    // ticks: the slider's steps; buttonName: what the button is for (for screen readers).
    SliderPopover(int ticks, const QString& buttonName, QWidget* parent);

    virtual void mouseExitForPopView() = 0;
    void leaveEvent(QEvent* event) override;

    // Moves the slider without reporting it as the user's move.
    void showTicks(int ticks);
    void setButtonImage(const QString& name);
    // A window holding popover on a panel, for the screenshot tool.
    static std::unique_ptr<QWidget> framed(SliderPopover* popover);

    QSlider* mySoundSlider;
    QPushButton* closeSoundButton;
};
