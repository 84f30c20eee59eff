#pragma once

#include "common/Log.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// Holds the thread that writes the first log line containing a text, inside that log call,
// until released: a test can act while a job stands at a known point. Keeps every line
// written while it lives. The log takes one line at a time, so while a thread is held any
// other thread that logs waits too.
class LogLineHold {
public:
    explicit LogLineHold(std::string text);
    // Releases a held thread, then gives the log its previous sink back.
    ~LogLineHold();
    LogLineHold(const LogLineHold&) = delete;
    LogLineHold& operator=(const LogLineHold&) = delete;

    void waitUntilReached();
    void release();
    // Whether a line containing part has been written.
    bool saw(const std::string& part) const;

private:
    void take(const std::string& line);

    const std::string m_text;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
    bool m_released = false;
    std::vector<std::string> m_lines;
    Log::Sink m_previous;
};
