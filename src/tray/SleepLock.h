#pragma once

// Keeps the machine awake while held; the sleep-prevention switch holds one for as long as
// it is on.
class SleepLock {
public:
    virtual ~SleepLock() = default;
    virtual bool acquire() = 0;
    virtual void release() = 0;
    virtual bool held() const = 0;
};
