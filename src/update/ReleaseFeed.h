#pragma once

#include "update/ReleaseCheck.h"

#include <optional>
#include <string>
#include <string_view>

// The update check, for the window and the command-line tool alike: the probe and the
// download through curl, each within the time limit, the download cut at the size cap.
// Blocks for as long as they take: run it on a job.
class ReleaseFeed {
public:
    static ReleaseOutcome check(std::string_view feedAddress, std::int64_t installed);

    // True when the address answered at all (any status).
    static bool reachable(std::string_view address);
    // The body of a successful answer; nothing on failure, time-out or when it is larger
    // than the cap.
    static std::optional<std::string> fetch(std::string_view address);
};
