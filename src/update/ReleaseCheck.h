#pragma once

#include "common/PlistValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the update check found.
struct ReleaseOutcome {
    enum class Kind {
        NoNetwork,  // the maker's site did not answer
        Unreadable, // the site answered, the release description did not (or is not one)
        UpToDate,
        NewRelease,
    };
    Kind kind = Kind::NoNetwork;
    std::string version;               // NewRelease: the display version
    std::vector<std::string> features; // NewRelease: the feature lines, in order

    bool operator==(const ReleaseOutcome&) const = default;
};

// Compares the installed release number with a downloaded release description: a property
// list with "VersionCheck" (an integer, or a string holding one), "Version" and the feature
// lines under "1", "2", ... The check never reads a failed download as "up to date".
class ReleaseCheck {
public:
    // The most the check downloads of a description, and how long it waits for the probe and
    // for the description.
    static constexpr std::size_t kMaxFeedBytes = std::size_t{256} * 1024;
    static constexpr int kTimeoutMs = 5000;

    // The release number of the installed copy ("VersionCheck" of the settings file).
    static std::int64_t installedRelease();
    // The page asked to learn whether the network works: the feed's own site.
    static std::string probeAddress(std::string_view feedAddress);

    // bytes: the downloaded description, nothing when its download failed.
    static ReleaseOutcome compare(std::int64_t installed, const std::optional<std::string>& bytes);
    static ReleaseOutcome compare(std::int64_t installed, const PlistValue& description);

    // The text the command-line tool prints.
    static std::string describe(const ReleaseOutcome& outcome);
};
