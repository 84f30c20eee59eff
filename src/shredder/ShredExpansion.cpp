/*
 * Expands one chosen path into ShredItems in erase order, walking by open descriptors rather than
 * by re-resolved paths. choose opens the item's parent by path and stats the item without
 * following links. A file, link or mount point is then emitted on its own; a folder is opened
 * beneath the parent and handed to the recursive walk. The walk reads and sorts the names, stats
 * each one relative to the open folder, and descends only into sub-folders that still match their
 * recorded identity. Every item carries its parent's identity and its own, which the engine later
 * checks.
 */
#include "shredder/ShredExpansion.h"

#include "platform/base/BeneathOpener.h"
#include "platform/base/DirectoryReader.h"
#include "platform/base/UniqueFd.h"
#include "platform/removal/SafeTreeRemover.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kMounted = "a mount point; what is mounted there is not erased";
constexpr unsigned kWanted = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_INO | STATX_MNT_ID;

// Does not follow a link in the last component, so a link is described as itself.
bool statAt(int folderFd, const char* name, struct statx& info) {
    return ::statx(folderFd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, kWanted, &info) ==
           0;
}

bool isMountPoint(const struct statx& entry, const FileIdentity& folder) {
    return SafeTreeRemover::isMountPoint(entry, folder.mountId, folder.device);
}

ShredItem buildFileObj(const std::string& path, const struct statx& info,
                       const FileIdentity& parent) {
    ShredItem item;
    item.url = path;
    item.isDir = S_ISDIR(info.stx_mode);
    item.isFile = S_ISREG(info.stx_mode);
    // A folder always gets size 0, so its own directory length is never counted as content.
    item.size = item.isDir ? 0 : static_cast<std::int64_t>(info.stx_size);
    item.parent = parent;
    item.identity = FileIdentity::of(info);
    return item;
}

// Reads errno when it is called, so it must follow the failing call directly; for example,
// because("not read") gives "not read: " followed by the error text.
std::string because(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

std::string ShredExpansion::normalised(const std::string& path) {
    fs::path absolute = fs::absolute(path).lexically_normal();
    // Drops the empty filename a trailing slash leaves: "/a/L/" becomes "/a/L", so a link written
    // with a slash is named as the link. The root has no relative path and stays "/".
    while (!absolute.has_filename() && absolute.has_relative_path()) {
        absolute = absolute.parent_path();
    }
    return absolute.string();
}

ShredExpansion::Choice ShredExpansion::choose(const std::string& path) {
    Choice choice{path, {}, {}};
    const fs::path absolute = normalised(path);
    // Only a path that normalises to "/" ends up here, "/.." included.
    if (!absolute.has_relative_path()) {
        choice.refusal = "the root folder is never erased";
        return choice;
    }
    // The folders above the chosen item are the user's choice as written.
    const UniqueFd parentFd(
        ::open(absolute.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct statx info {};
    const auto parent = parentFd.valid() ? FileIdentity::ofFd(parentFd.get()) : std::nullopt;
    if (!parent || !statAt(parentFd.get(), absolute.filename().c_str(), info)) {
        // When the parent could not be opened, errno is still open's error, and ENOENT becomes the
        // plain message.
        choice.refusal = errno == ENOENT ? "no such file or folder" : std::strerror(errno);
        return choice;
    }
    ShredItem item = buildFileObj(absolute.string(), info, *parent);
    // A mount point is listed alone with its reason attached, so the engine fails it instead of
    // descending into the other file system.
    if (isMountPoint(info, *parent)) {
        item.reason = kMounted;
        choice.items.push_back(std::move(item));
    } else if (!item.isDir) {
        choice.items.push_back(std::move(item));
    } else {
        const UniqueFd folder(BeneathOpener::open(parentFd.get(), absolute.filename().c_str(),
                                                  O_RDONLY | O_DIRECTORY));
        // The folder is reopened beneath the already-open parent and compared with the identity
        // just recorded. A mismatch means it was swapped between the statx and the open.
        if (!folder.valid() || FileIdentity::ofFd(folder.get()) != item.identity) {
            item.reason = folder.valid() ? "changed while it was listed" : because("not read");
            choice.items.push_back(std::move(item));
        } else {
            eumeAllArrWithFileObj(folder.get(), std::move(item), choice.items);
        }
    }
    return choice;
}

void ShredExpansion::eumeAllArrWithFileObj(int folderFd, ShredItem folder,
                                           std::vector<ShredItem>& arr) {
    std::vector<std::string> names;
    DirectoryReader reader(folderFd);
    // All names are gathered first so they can be sorted before any entry is statted or entered.
    while (const DirectoryReader::Entry* entry = reader.next()) {
        names.emplace_back(entry->name);
    }
    // A partial read still lists what was read, but the folder carries a reason, so the engine
    // fails it instead of removing it as if it were empty.
    if (reader.failed()) {
        folder.reason = because("not read to its end, so not all of it was erased");
    }
    // A stable order, so that the list shown is the order erased.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        struct statx info {};
        if (!statAt(folderFd, name.c_str(), info)) {
            continue; // gone since it was read
        }
        ShredItem item = buildFileObj(folder.url + "/" + name, info, *folder.identity);
        if (isMountPoint(info, *folder.identity)) {
            item.reason = kMounted;
        }
        // Non-folders, and any entry that already has a reason such as a mount point, are listed
        // as they are and never entered.
        if (!item.isDir || !item.reason.empty()) {
            arr.push_back(std::move(item));
            continue;
        }
        const UniqueFd sub(BeneathOpener::open(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY));
        // The same identity check as for the chosen folder, done for each sub-folder before
        // descending.
        if (!sub.valid() || FileIdentity::ofFd(sub.get()) != item.identity) {
            item.reason = sub.valid() ? "changed while it was listed"
                                      : because("not read, so its files were not erased");
            arr.push_back(std::move(item));
            continue;
        }
        eumeAllArrWithFileObj(sub.get(), std::move(item), arr);
    }
    // The folder comes after all of its entries. For example, a containing b/y and x lists a/b/y,
    // a/b, a/x, then a.
    arr.push_back(std::move(folder));
}
