#pragma once

#include "platform/desktop/gui/ColorSchemeSource.h"

// A colour scheme the test sets by hand; announce() plays the desktop's change signal.
class FakeColorScheme : public ColorSchemeSource {
public:
    ColorSchemeReading reading;

    ColorSchemeReading read() override { return reading; }
    void announce(const ColorSchemeReading& next) {
        reading = next;
        emit changed();
    }
};
