#pragma once

#include "platform/devices/LogindClient.h"
#include "platform/devices/PowerControl.h"

// Power actions through logind; log out through the desktop's session manager (GNOME, then
// KDE), and ending the login session through loginctl where neither is there.
class LinuxPowerControl : public PowerControl {
public:
    Outcome run(Action action) override;
    bool available(Action action) override;
    UniqueFd preventSleep(const std::string& why, std::string& reason) override;

private:
    static Outcome logOut();

    LogindClient m_logind;
};
