/*
 * Swaps its own sink into the log for its lifetime and appends each line under the mutex. Readers
 * take a copy, so lines logged meanwhile never change what they hold.
 */
#include "support/LogCapture.h"

#include <algorithm>

LogCapture::LogCapture() {
    m_previous = Log::setSink([this](const std::string& line) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(line);
    });
}

LogCapture::~LogCapture() { Log::setSink(std::move(m_previous)); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

bool LogCapture::contains(const std::string& line) const {
    const auto all = lines();
    return std::find(all.begin(), all.end(), line) != all.end();
}
