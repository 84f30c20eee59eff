/*
 * Replaces the log sink with take, which records every line. On the first line containing the
 * text, take marks the point reached and blocks that logging thread until release. The destructor
 * releases before restoring the old sink, so a held thread does not stay blocked past the object's
 * end.
 */
#include "support/LogLineHold.h"

#include <algorithm>

LogLineHold::LogLineHold(std::string text) : m_text(std::move(text)) {
    m_previous = Log::setSink([this](const std::string& line) { take(line); });
}

LogLineHold::~LogLineHold() {
    release();
    Log::setSink(std::move(m_previous));
}

void LogLineHold::take(const std::string& line) {
    std::unique_lock lock(m_mutex);
    m_lines.push_back(line);
    if (!m_reached && line.find(m_text) != std::string::npos) {
        m_reached = true;
        m_changed.notify_all();
        // wait drops the mutex while blocked, so waitUntilReached, saw and release can still lock
        // it.
        m_changed.wait(lock, [this] { return m_released; });
    }
}

void LogLineHold::waitUntilReached() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_reached; });
}

void LogLineHold::release() {
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
}

bool LogLineHold::saw(const std::string& part) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    });
}
