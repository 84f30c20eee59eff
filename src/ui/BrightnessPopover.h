#pragma once

#include "ui/ScreenshotPage.h"
#include "ui/SliderPopover.h"

class BrightnessPopoverDelegate;

// The brightness popover: a slider over 0 to 1 and a button that darkens every display.
class BrightnessPopover : public SliderPopover {
    Q_OBJECT
public:
    explicit BrightnessPopover(QWidget* parent = nullptr);

    void setBrightnessPopoverDelegate(BrightnessPopoverDelegate* delegate) {
        brightnessDelegate = delegate;
    }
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

    BrightnessPopoverDelegate* brightnessDelegate = nullptr;
};
