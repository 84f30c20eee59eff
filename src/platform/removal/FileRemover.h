#pragma once

#include "platform/base/FileIdentity.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// What a remover must still find right before it deletes an item; anything set that no
// longer holds makes it refuse with ESTALE. Scans record these when they list an item.
struct RemovalExpectation {
    std::optional<FileIdentity> parent;     // the folder the item was found in
    std::optional<FileIdentity> item;       // the item as it was found
    std::optional<std::uint64_t> size;      // a file's length as found
    std::optional<std::int64_t> modifiedNs; // a file's modification time as found (ns)
    bool emptyFolder = false; // a folder goes only while empty: nothing inside goes with it
};

// How a removal ended.
struct RemovalResult {
    bool removed = false; // the item is gone (an item that was already gone counts)
    int error = 0;        // errno of the first failure; ESTALE: the item changed since found
    std::string reason;   // why it stayed, for the user ("NAME: Permission denied")
    std::uint64_t freedBytes = 0; // bytes of regular files whose last link went

    // Only a permission failure is worth administrator rights; a busy item, a mount point
    // or a changed item stays what it is whoever asks.
    bool needsRights() const { return !removed && (error == EACCES || error == EPERM); }

    static RemovalResult failure(int error, std::string reason) {
        RemovalResult result;
        result.error = error;
        result.reason = std::move(reason);
        return result;
    }
};

// The ordinary, unprivileged delete: an item with everything in it, as the user. Tests swap
// in a remover that fails, to reach the privileged route even when they run as root.
class FileRemover {
public:
    virtual ~FileRemover() = default;

    // True when the user may delete the item: its folder is writable and searchable, and a
    // folder item can itself be read, written and searched.
    virtual bool isDeletable(const std::filesystem::path& path) = 0;
    // Gives the owner full rights on a folder item (a file's own mode does not matter for its
    // deletion); false (with the reason) when that fails.
    virtual bool makeDeletable(const std::filesystem::path& path, std::string& error) = 0;
    // Deletes the item and, for a folder, everything below it: never follows a symbolic
    // link, never enters or removes a mount point, and checks the expectation right before
    // acting.
    virtual RemovalResult remove(const std::filesystem::path& path,
                                 const RemovalExpectation& expect) = 0;
};
