/*
 * Builds the confirmation text shown before an uninstall from the ticked entries. The constructor
 * walks them once, after the same repeat removal that the removal itself applies. It collects a
 * shown name per entry, the summed bytes, and a line for each entry marked as holding user data.
 * heading, names and text only format those gathered values.
 */
#include "uninstall/UninstallQuestion.h"

#include "common/CommUti.h"
#include "common/RemovalSummary.h"
#include "platform/base/Domains.h"
#include "uninstall/UninstallRemoval.h"

namespace {

constexpr RemovalSummary::Wording kWording{"", "", "item", "items"};

} // namespace

UninstallQuestion::UninstallQuestion(const std::vector<Entries>& ticked) {
    // Repeats are dropped first, so the count and bytes match what the removal will actually
    // handle.
    for (const auto& list : UninstallRemoval::withoutRepeats(ticked)) {
        for (const auto& entry : list) {
            // An application is named as the list shows it; a file by where it is.
            m_names.push_back(entry->kind == AppItem::Kind::RelatedEntry
                                  ? shownPath(entry->filePath)
                                  : entry->name);
            m_bytes += entry->bytes;
            if (entry->holdsUserData) {
                m_data.push_back("Holds your data: " + shownPath(entry->filePath));
            }
        }
    }
}

// With home /home/u, the path /home/u/.config/x becomes ~/.config/x, because the substring keeps
// the slash after home. An empty or root home is skipped. The trailing slash in the test keeps
// /home/u2 from matching.
std::string UninstallQuestion::shownPath(const std::string& path) {
    const std::string home = Domains::home().lexically_normal().string();
    if (!home.empty() && home != "/" && path.starts_with(home + "/")) {
        return "~" + path.substr(home.size());
    }
    return path;
}

std::string UninstallQuestion::heading() const {
    return "Remove " + RemovalSummary::counted(m_names.size(), kWording) + " (" +
           CommUti::convertVolSpace(m_bytes) + ") for good?";
}

std::vector<std::string> UninstallQuestion::names() const {
    return RemovalSummary::firstNames(m_names);
}

std::vector<std::string> UninstallQuestion::dataLines() const {
    return m_data;
}

std::string UninstallQuestion::text() const {
    std::string text = heading();
    for (const auto& line : names()) {
        text += "\n" + line;
    }
    for (const auto& line : m_data) {
        text += "\n" + line;
    }
    return text;
}
