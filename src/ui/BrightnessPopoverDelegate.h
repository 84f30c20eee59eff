#pragma once

// The host of the brightness popover (the dashboard, the panel of the tray icon).
class BrightnessPopoverDelegate {
public:
    virtual ~BrightnessPopoverDelegate() = default;
    // The pointer left the popover: the host closes it.
    virtual void mouseExitForPopVC() = 0;
};
