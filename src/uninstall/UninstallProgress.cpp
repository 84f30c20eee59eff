#include "uninstall/UninstallProgress.h"

#include "common/CommUti.h"
#include "common/Log.h"

int UninstallProgress::report(const std::string& path, bool removed, std::uint64_t freedBytes,
                              const std::string& reason, int done, int all) {
    if (removed) {
        m_totalSize += freedBytes;
    } else {
        m_failures.push_back({path, reason});
    }
    m_percent = all > 0 ? done * 100 / all : 100;
    Log::write("------%d", m_percent);
    if (finished()) {
        Log::write("2------%d", m_percent);
    }
    return m_percent;
}

std::string UninstallProgress::message() const {
    const std::string freed = CommUti::convertVolSpace(m_totalSize);
    if (m_failures.empty()) {
        return "Tidewell has successfully removed the selected application(s) and all "
               "associated files. Free up " +
               freed + " disk space.";
    }
    std::string text = "Tidewell could not remove " + std::to_string(m_failures.size()) +
                       (m_failures.size() == 1 ? " entry" : " entries") + ". Free up " + freed +
                       " disk space.";
    for (const auto& failure : m_failures) {
        text += "\n" + failure.path + ": " + failure.reason;
    }
    return text;
}
