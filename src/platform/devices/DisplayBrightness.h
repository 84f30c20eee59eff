#pragma once

#include <optional>
#include <string>
#include <vector>

// The backlights of the displays.
class DisplayBrightness {
public:
    virtual ~DisplayBrightness() = default;

    // Every display with a backlight, the one to show first.
    virtual std::vector<std::string> displays() = 0;
    // Its brightness as a fraction from 0 to 1; nothing when it does not answer.
    virtual std::optional<double> brightness(const std::string& display) = 0;
    // Empty when done, else the reason.
    virtual std::string setBrightness(const std::string& display, double fraction) = 0;
};
