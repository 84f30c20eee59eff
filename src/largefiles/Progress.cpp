/*
 * Holds a process-wide pause switch. isContinue flips the switch under the lock and wakes every
 * waiter. isPause blocks while the switch is on, until it is flipped off or stop is requested.
 */
#include "largefiles/Progress.h"

Progress& Progress::shareInit() {
    static Progress progress;
    return progress;
}

void Progress::isContinue() {
    {
        const std::lock_guard lock(m_mutex);
        m_isScanPause.store(!m_isScanPause.load());
    }
    m_changed.notify_all();
}

void Progress::isPause(std::stop_token stop) {
    if (!m_isScanPause.load(std::memory_order_relaxed)) {
        return;
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, stop, [this] { return !m_isScanPause.load(); });
}

bool Progress::getProgress() const {
    return m_isScanPause.load();
}
