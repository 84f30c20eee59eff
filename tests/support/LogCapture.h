/*
 * Declares a log sink holder that records lines and restores the prior sink when destroyed.
 */
#pragma once

#include "common/Log.h"

#include <mutex>
#include <string>
#include <vector>

// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(const std::string& line) const;

private:
    // Mutable so that the const readers can lock it while logging threads append.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    Log::Sink m_previous;
};
