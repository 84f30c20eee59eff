/*
 * Holds the process-wide pause switch. Scan threads block in isPause while it is on, and
 * isContinue flips it and wakes them.
 */
#include "largefiles/ScanPause.h"

ScanPause& ScanPause::shareInit() {
    static ScanPause progress;
    return progress;
}

void ScanPause::isContinue() {
    {
        const std::lock_guard lock(m_mutex);
        m_isScanPause.store(!m_isScanPause.load());
    }
    m_changed.notify_all();
}

void ScanPause::isPause(std::stop_token stop) {
    if (!m_isScanPause.load(std::memory_order_relaxed)) {
        return;
    }
    std::unique_lock lock(m_mutex);
    // The count changes under the lock, so heldScans sees each waiter from the moment it waits
    // until it wakes.
    ++m_held;
    m_changed.wait(lock, std::move(stop), [this] { return !m_isScanPause.load(); });
    --m_held;
}

int ScanPause::heldScans() const {
    const std::lock_guard lock(m_mutex);
    return m_held;
}

bool ScanPause::getProgress() const {
    return m_isScanPause.load();
}
