/*
 * Keeps at most one inhibitor descriptor from PowerControl, guarded by a mutex. acquire does
 * nothing more while one is held, and release gives it up by resetting the descriptor.
 */
#include "tray/InhibitorSleepLock.h"

#include "common/Log.h"
#include "platform/base/PlatformServices.h"
#include "platform/devices/PowerControl.h"

#include <string>

bool InhibitorSleepLock::acquire() {
    const std::lock_guard lock(m_mutex);
    // A second acquire answers true without asking for another inhibitor.
    if (m_inhibitor.valid()) {
        return true;
    }
    PowerControl* power = PlatformServices::current().power;
    if (power == nullptr) {
        // Without a PowerControl it answers false and logs nothing.
        return false;
    }
    std::string reason;
    // On failure, preventSleep leaves its explanation in reason for the log line below.
    m_inhibitor = power->preventSleep("Stay awake switched on in the tray panel", reason);
    if (!m_inhibitor.valid()) {
        Log::write("Could not prevent sleep: %s", reason.c_str());
    }
    return m_inhibitor.valid();
}

void InhibitorSleepLock::release() {
    const std::lock_guard lock(m_mutex);
    m_inhibitor.reset();
}

bool InhibitorSleepLock::held() const {
    const std::lock_guard lock(m_mutex);
    return m_inhibitor.valid();
}
