#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

// What makes a file the same file: its device, inode and the mount it was reached through
// (so a same-device bind mount of a folder is not the folder itself). Taken with statx and
// never through a symbolic link.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t mountId = 0;

    bool operator==(const FileIdentity&) const = default;

    // What statx told of an entry (asked for STATX_INO and STATX_MNT_ID).
    static FileIdentity of(const struct statx& info);
    // The open file itself.
    static std::optional<FileIdentity> ofFd(int fd);
    // The entry name in the open folder, not followed when it is a link.
    static std::optional<FileIdentity> at(int folderFd, const char* name);
    // The item at path, not followed when it is a link (the folders above it are).
    static std::optional<FileIdentity> ofPath(const std::filesystem::path& path);

    // "DEVICE:INODE:MOUNT" in decimal, to hand an identity to a child process, and back.
    std::string text() const;
    static std::optional<FileIdentity> fromText(std::string_view text);
};
