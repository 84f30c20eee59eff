#pragma once

#include "shell/ScreenshotPage.h"
#include "status/SliderPopover.h"

class SonderVCDelegate;

// The volume popover: a slider from 0 to 100 (in hundredths) and a mute button.
class SonderViewController : public SliderPopover {
    Q_OBJECT
public:
    explicit SonderViewController(QWidget* parent = nullptr);

    void setSonderVCDelegate(SonderVCDelegate* delegate) { sonderVCDelegate = delegate; }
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

    SonderVCDelegate* sonderVCDelegate = nullptr;
};
