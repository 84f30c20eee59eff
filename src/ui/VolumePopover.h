#pragma once

#include "ui/ScreenshotPage.h"
#include "ui/SliderPopover.h"

class VolumePopoverDelegate;

// The volume popover: a slider from 0 to 100 (in hundredths) and a mute button.
class VolumePopover : public SliderPopover {
    Q_OBJECT
public:
    explicit VolumePopover(QWidget* parent = nullptr);

    void setVolumePopoverDelegate(VolumePopoverDelegate* delegate) { volumeDelegate = delegate; }
    // Shows the output's volume now; the host calls it right after opening.
    void changeSondValue();

    // The popover as the screenshot tool shows it.
    static ScreenshotPage screenshotPage();

protected:
    void mouseExitForPopView() override;

private:
    void changeSound(int ticks);
    void closeSoundButtonAction();
    void showMuted(bool muted);

    VolumePopoverDelegate* volumeDelegate = nullptr;
};
