/*
 * Keeps one process-wide PlatformServices in a function-local static. install swaps a new set in
 * and hands back the old one; current returns the set only after checking that the required
 * members are filled.
 */
#include "platform/base/PlatformServices.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

PlatformServices& wired() {
    static PlatformServices services;
    return services;
}

// Only these five members are checked; the owner, uninstaller, disk, power, audio and display
// adapters may still be null when current returns.
bool isComplete(const PlatformServices& services) {
    return services.fileRemover != nullptr && services.privilegedHelper &&
           services.systemVersion != nullptr && services.settingsFile && services.firstLanguage;
}

} // namespace

PlatformServices PlatformServices::install(PlatformServices services) {
    return std::exchange(wired(), std::move(services));
}

const PlatformServices& PlatformServices::current() {
    const PlatformServices& services = wired();
    if (!isComplete(services)) {
        // A programming error: a program or test forgot to wire its platform.
        std::fputs("tidewell: platform services used before they were wired\n", stderr);
        std::abort();
    }
    return services;
}
