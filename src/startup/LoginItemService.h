#pragma once

#include "platform/desktop/AutostartEntry.h"
#include "platform/desktop/AutostartFolder.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

// The login-item operations over the autostart folders: list (waiting for a folder that does
// not answer), add, hide or show, and remove, which deletes the user's entry through the safe
// remover and never touches a machine-wide entry.
class PrivilegedRemoval;

class LoginItemService {
public:
    using Outcome = AutostartFolder::Outcome;
    using Lister = std::function<AutostartFolder::Listing()>;
    using Wait = std::function<void(std::chrono::seconds)>;

    static constexpr int kRetries = 60;

    // The entries in order, or nothing when the folder could not be read; while it times out
    // it is asked again every second, up to kRetries times.
    static std::optional<std::vector<AutostartEntry>>
    listAllItems(const Lister& lister = AutostartFolder::list, const Wait& wait = {},
                 const std::stop_token& stop = {});

    static Outcome addWithPath(const std::filesystem::path& path, bool hidden);
    static Outcome setHidden(const std::filesystem::path& entry, bool hidden);
    // Removes through the removal handle. found: the entry as the caller listed it; by default
    // as listed now.
    static Outcome removeWithPath(PrivilegedRemoval& removal, const std::filesystem::path& entry,
                                  const std::optional<RemovalExpectation>& found = {});

    // The listed entry named by its file, its file name or its desktop-file ID.
    static std::optional<AutostartEntry> findEntry(const std::string& name);
};
