#include "FuzzInput.h"
#include "platform/apps/RunningApplications.h"

// A process's /proc/PID/cgroup, then (after a NUL) its environ, whose entries are themselves
// NUL-separated, so everything after the first NUL is the environment.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = FuzzInput(data, size).text();
    const std::size_t cut = input.find('\0');
    (void)RunningApplications::desktopIdFromCgroup(input.substr(0, cut));
    if (cut != std::string_view::npos) {
        (void)RunningApplications::launchedEntryFromEnviron(input.substr(cut + 1), 4242);
    }
    return 0;
}
