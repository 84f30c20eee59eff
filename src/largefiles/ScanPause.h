#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>

// The process-wide pause switch of the large-file scan: flipped on the GUI thread, waited on
// by the scan at its check points.
class ScanPause {
public:
    static ScanPause& shareInit();

    // Flips the switch.
    void isContinue();
    // Blocks while the switch is on. A stop request ends the wait too, so a scan stopped
    // while paused never keeps its thread.
    void isPause(std::stop_token stop = {});
    // Whether the switch is on (paused).
    bool getProgress() const;
    // How many scans wait at a check point now: a held scan changes nothing until then.
    int heldScans() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::atomic<bool> m_isScanPause{false}; // read without the lock on the scan's hot path
    int m_held = 0;
};
