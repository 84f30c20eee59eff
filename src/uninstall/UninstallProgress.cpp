/*
 * Gathers the figures of a running removal and turns them into the end view's message. Each
 * handled entry goes to report, which either adds the freed bytes or records a failure with its
 * reason, and then recomputes the percentage. message reads these figures together with the count
 * and kind that setChosen stored, so setChosen should come first.
 */
#include "uninstall/UninstallProgress.h"

#include "common/CommUti.h"
#include "common/Log.h"
#include "common/RemovalSummary.h"

namespace {

// Picks the singular and plural noun for a kind; any kind other than widget or plug-in is worded
// as an application.
RemovalSummary::Wording wordingOf(AppItem::Kind kind) {
    switch (kind) {
    case AppItem::Kind::Widget:
        return {"", "", "widget", "widgets"};
    case AppItem::Kind::Plugin:
        return {"", "", "plug-in", "plug-ins"};
    default:
        return {"", "", "application", "applications"};
    }
}

} // namespace

void UninstallProgress::setChosen(std::size_t count, AppItem::Kind kind) {
    m_chosen = count;
    m_kind = kind;
}

int UninstallProgress::report(const std::string& path, bool removed, std::uint64_t freedBytes,
                              const std::string& reason, int done, int all) {
    if (removed) {
        m_totalSize += freedBytes;
    } else {
        m_failures.push_back({path, reason});
    }
    // Integer percentage of entries handled: 1 of 3 gives 33 and 3 of 3 gives 100. With no entries
    // at all it reads 100, so finished is true.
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
        // Unticked files stayed on purpose: only what was ticked is said to be gone.
        return "Tidewell has removed " + RemovalSummary::counted(m_chosen, wordingOf(m_kind)) +
               " and the files you ticked. Freed " + freed + " of disk space.";
    }
    // When something failed, the count is of the entries that stayed, followed by one line per
    // path and reason.
    std::string text = "Tidewell could not remove " +
                       RemovalSummary::counted(m_failures.size(), "entry", "entries") + ". Freed " +
                       freed + " of disk space.";
    for (const auto& failure : m_failures) {
        text += "\n" + failure.path + ": " + failure.reason;
    }
    return text;
}
