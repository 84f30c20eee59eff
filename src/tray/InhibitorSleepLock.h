#pragma once

#include "platform/base/UniqueFd.h"
#include "tray/SleepLock.h"

#include <mutex>

// Sleep prevention as a sleep inhibitor of the system (logind): held while its descriptor
// is open, so it also ends when the application does. Any thread may use it.
class InhibitorSleepLock : public SleepLock {
public:
    bool acquire() override;
    void release() override;
    bool held() const override;

private:
    mutable std::mutex m_mutex;
    UniqueFd m_inhibitor;
};
