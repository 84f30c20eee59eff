#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a removal freed and what it left behind, and the texts an end page shows for it: how
// many items stayed, how much they hold, and the reasons of the first few. A failure is
// never shown as a success, so every deleting screen builds its end page from this.
class RemovalSummary {
public:
    // How many reasons an end page lists before it only counts the rest.
    static constexpr std::size_t kReasonsShown = 3;
    // How many names a removal's question lists before it only counts the rest.
    static constexpr std::size_t kNamesShown = 5;

    // A module's words for its end page.
    struct Wording {
        const char* completed;         // heading when every item went
        const char* incomplete;        // heading when some item stayed
        const char* one;               // the item noun, singular ("item", "copy")
        const char* many;              // and plural
        const char* stopped = nullptr; // heading after a stop by the user; else incomplete
    };

    void addFreed(std::uint64_t bytes) { m_freedBytes += bytes; }
    // An item that stayed; the reason names it ("PATH: Permission denied").
    void addStayed(std::string reason, std::uint64_t bytes);
    // The user stopped the removal before every item was reached.
    void setStopped() { m_stopped = true; }

    std::uint64_t freedBytes() const { return m_freedBytes; }
    std::size_t stayedCount() const { return m_reasons.size(); }
    std::uint64_t stayedBytes() const { return m_stayedBytes; }
    bool anyStayed() const { return !m_reasons.empty(); }
    // Why each item stayed, every one of them.
    const std::vector<std::string>& reasons() const { return m_reasons; }

    std::string heading(const Wording& wording) const;
    // "12.00 KB", what the removal really freed.
    std::string freedText() const;
    // "2 items (3.00 KB) could not be removed.", or empty when nothing stayed.
    std::string stayedLine(const Wording& wording) const;
    // The reasons of the first kReasonsShown items that stayed, then "and N more." for the
    // rest.
    std::vector<std::string> firstReasons() const;

    // "1 item", "2 items", "0 items".
    static std::string counted(std::size_t count, const Wording& wording);
    // The same with any noun: "1 folder", "3 folders".
    static std::string counted(std::size_t count, const char* one, const char* many);
    // What a removal's question names: the first kNamesShown names, then "and N more".
    static std::vector<std::string> firstNames(const std::vector<std::string>& names);

private:
    std::uint64_t m_freedBytes = 0;
    std::uint64_t m_stayedBytes = 0;
    std::vector<std::string> m_reasons;
    bool m_stopped = false;
};
