/*
 * Wraps AutostartFolder for the startup screen: listing with retries, lookup by name, adding,
 * hiding and removing entries, each answered as an Outcome or an optional. Removal runs its checks
 * in order (listed, not system-wide, in the user's autostart folder, folder opens) before handing
 * the file to PrivilegedRemoval with the folder's identity as an expectation.
 */
#include "startup/LoginItemService.h"

#include "common/Log.h"
#include "common/PrivilegedRemoval.h"
#include "platform/base/FileIdentity.h"

#include <cerrno>
#include <thread>

namespace fs = std::filesystem;

namespace {

// These errors are retried; any other error ends the listing at once.
bool timedOut(int error) {
    return error == ETIMEDOUT || error == EAGAIN || error == EINTR;
}

LoginItemService::Outcome refused(std::string message) {
    return {false, std::move(message), {}};
}

std::string displayName(const AutostartEntry& entry) {
    return entry.name.empty() ? entry.entry.filename().string() : entry.name;
}

} // namespace

std::optional<std::vector<AutostartEntry>>
LoginItemService::listAllItems(const Lister& lister, const Wait& wait,
                               const std::stop_token& stop) {
    // At most kRetries + 1 listings are made. A stop request is checked only after a retryable
    // failure, and the one-second pause uses wait when given, otherwise a sleep.
    for (int retries = 0;; ++retries) {
        AutostartFolder::Listing listing = lister();
        if (listing.error == 0) {
            return std::move(listing.entries);
        }
        if (!timedOut(listing.error)) {
            Log::write("Couldn't list login items error %d", listing.error);
            return std::nullopt;
        }
        if (retries == kRetries || stop.stop_requested()) {
            Log::write("Get login items error %d and timeout.", listing.error);
            return std::nullopt;
        }
        Log::write("Get login items error %d occur.", listing.error);
        if (wait) {
            wait(std::chrono::seconds(1));
        } else {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
}

// Takes the first entry whose full path, file name or stem equals name.
std::optional<AutostartEntry> LoginItemService::findEntry(const std::string& name) {
    const auto listed = AutostartFolder::list();
    for (const auto& entry : listed.entries) {
        if (entry.entry.string() == name || entry.entry.filename().string() == name ||
            entry.entry.stem().string() == name) {
            return entry;
        }
    }
    return std::nullopt;
}

LoginItemService::Outcome LoginItemService::addWithPath(const fs::path& path, bool hidden) {
    Outcome outcome = AutostartFolder::add(path, hidden);
    if (!outcome.done) {
        Log::write("Couldn't add login item error %d", errno);
    }
    return outcome;
}

LoginItemService::Outcome LoginItemService::setHidden(const fs::path& entry, bool hidden) {
    return AutostartFolder::setHidden(entry, hidden);
}

LoginItemService::Outcome
LoginItemService::removeWithPath(PrivilegedRemoval& removal, const fs::path& entry,
                                 const std::optional<RemovalExpectation>& found) {
    // The entry is looked up again, so the checks below use the current listing rather than the
    // caller's view.
    const auto listed = findEntry(entry.string());
    if (!listed) {
        return refused(entry.string() + " is not a startup item");
    }
    if (listed->system) {
        return refused(displayName(*listed) +
                       " is started for every user of this computer, so it cannot be removed; "
                       "hide it instead.");
    }
    const fs::path file = listed->entry;
    // A lexical comparison; no symbolic links are resolved.
    if (file.parent_path().lexically_normal() != AutostartFolder::userFolder().lexically_normal()) {
        return refused(file.string() + " is not in your autostart folder");
    }
    const auto folder = AutostartFolder::openUserFolder(false);
    if (!folder.fd.valid()) {
        return refused(folder.refusal);
    }
    // The remover opens the folder again by its path: it must find the folder checked here.
    RemovalExpectation expect = found.value_or(listed->found);
    if (!expect.parent) {
        // Without a caller's expectation for the parent, the identity of the folder opened here is
        // used.
        expect.parent = FileIdentity::ofFd(folder.fd.get());
    }
    const RemovalResult result = removal.removePath(file, expect);
    // Authorization is freed whether or not the removal succeeded.
    removal.freeAuthorization();
    if (!result.removed) {
        Log::write("Couldn't remove login item error %d", result.error);
        return refused("Could not remove " + file.string() + ": " + result.reason);
    }
    // A success carries the removed file's path.
    return {true, "Removed " + file.string(), file};
}
