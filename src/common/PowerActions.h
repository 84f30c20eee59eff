#pragma once

#include "platform/devices/PowerControl.h"

// The four power commands of the dashboard and the panel. Each runs at once, without a
// question; a failure is written to the log and answered with its reason.
class PowerActions {
public:
    static PowerControl::Outcome shutDown();
    static PowerControl::Outcome sleep();
    static PowerControl::Outcome restart();
    static PowerControl::Outcome logOut();
};
