#pragma once

#include "platform/devices/DisplayBrightness.h"
#include "platform/devices/LogindClient.h"

// The backlights of /sys/class/backlight (below the system root). Read from sysfs; written
// through logind, which lets the user of the seat set them without root. Firmware backlights
// come first, then platform, then raw ones: a raw one is often a second path to the same panel
// that skips the firmware's own steps.
class SysfsBacklights : public DisplayBrightness {
public:
    std::vector<std::string> displays() override;
    std::optional<double> brightness(const std::string& display) override;
    std::string setBrightness(const std::string& display, double fraction) override;

private:
    LogindClient m_logind;
};
