#pragma once

#include "tray/gui/TrayPanel.h"

// The volume and brightness panels of the System Status module, for the tray panel, which
// lives in the shell and cannot see the module.
class TrayLevelPanels {
public:
    static TrayPanel::Commands commands();
};
