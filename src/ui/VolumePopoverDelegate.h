#pragma once

// The host of the volume popover (the dashboard, the panel of the tray icon).
class VolumePopoverDelegate {
public:
    virtual ~VolumePopoverDelegate() = default;
    // The pointer left the popover: the host closes it.
    virtual void mouseExitForPopVC() = 0;
};
