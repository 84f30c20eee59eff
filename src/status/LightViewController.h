#pragma once

#include "shell/ScreenshotPage.h"
#include "status/SliderPopover.h"

class LightVCDelegate;

// The brightness popover: a slider over 0 to 1 and a button that darkens every display.
class LightViewController : public SliderPopover {
    Q_OBJECT
public:
    explicit LightViewController(QWidget* parent = nullptr);

    void setLightVCDelegate(LightVCDelegate* delegate) { lightVCDelegate = delegate; }
    // Shows the first display's brightness now; the host calls it right after opening.
    // Without any display that answers, the popover is disabled.
    void changeLightValue();

    // The first display's brightness (0 to 1) that answers; -1 when none does.
    static double get_brightness();
    // Sets every display that answers to value.
    static void set_brightness(float value);

    // The popover as the screenshot tool shows it.
    static ScreenshotPage screenshotPage();

protected:
    void mouseExitForPopView() override;

private:
    void changeLight(int ticks);
    void closeLightButtonAction();

    LightVCDelegate* lightVCDelegate = nullptr;
};
