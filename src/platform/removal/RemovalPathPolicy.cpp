/*
 * Decides, on the privileged side, whether a requested path may be removed, judging the device and
 * inode of what is reached rather than how the path is spelt. The constructor resolves a fixed set
 * of system folders and the given homes inside the root into markers, and records every folder
 * above each marker as a holder. resolve() walks the path one component at a time with openat2,
 * which refuses links and escapes, and collects the identity of each folder it passes. It then
 * checks the final entry against the markers, the holders, the root and mount boundaries before
 * comparing it with the identity the request carried. A Remove verdict hands over the open parent
 * descriptor, so the removal works in the very folder that was checked.
 */
#include "platform/removal/RemovalPathPolicy.h"

#include "platform/removal/SafeTreeRemover.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>

namespace {

// Anything at or below these folders is refused. They are resolved once, in the constructor, so
// one that does not exist is simply not marked.
constexpr std::string_view kInsideRefused[] = {
    "/etc", "/usr",  "/boot", "/dev",   "/proc",  "/sys",    "/run",     "/snap",
    "/bin", "/sbin", "/lib",  "/lib32", "/lib64", "/libx32", "/var/lib",
};
// This folder is marked InsideAllowed, so that as the nearer marker it decides for what lies below
// it, ahead of /var/lib.
constexpr std::string_view kInsideAllowed = "/var/lib/systemd/coredump";

// Calls openat2 through syscall and answers a descriptor, or -1 with errno set. O_CLOEXEC is
// always added.
long openBelow(int folderFd, const char* path, int flags, unsigned long long resolve) {
    open_how how{};
    how.flags = static_cast<unsigned long long>(flags | O_CLOEXEC);
    how.resolve = resolve;
    return ::syscall(SYS_openat2, folderFd, path, &how, sizeof how);
}

// A folder named by an absolute path inside the root, links followed but kept inside it.
int openInRoot(int rootFd, std::string_view path) {
    // RESOLVE_IN_ROOT treats rootFd as "/", so the leading slash is dropped: "/var/lib" becomes
    // "var/lib" and "/" becomes ".". Links are followed, but ".." and absolute link targets cannot
    // climb out of the root.
    const std::string relative = path.size() > 1 ? std::string(path.substr(1)) : ".";
    return static_cast<int>(
        openBelow(rootFd, relative.c_str(), O_PATH | O_DIRECTORY, RESOLVE_IN_ROOT));
}

// Accepts only paths of the form "/a/b". Apart from "/" itself, a trailing slash is refused, and
// so is any empty, "." or ".." component, so "//a", "/a/./b" and "/a/../b" all fail.
bool isNormalisedAbsolute(std::string_view path) {
    if (path.empty() || path.front() != '/' || (path.size() > 1 && path.back() == '/')) {
        return false;
    }
    for (std::size_t start = 1; start < path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Splits a path that isNormalisedAbsolute has already accepted: "/home/u/x" gives {home, u, x}.
std::vector<std::string> componentsOf(std::string_view path) {
    std::vector<std::string> parts;
    for (std::size_t start = 1; start < path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Builds the reason as "refused: WHY: PATH".
RemovalPathPolicy::Resolution refused(const std::string& why, std::string_view path) {
    RemovalPathPolicy::Resolution resolution;
    resolution.verdict = RemovalPathPolicy::Verdict::Refused;
    resolution.reason = "refused: " + why + ": " + std::string(path);
    return resolution;
}

RemovalPathPolicy::Resolution withVerdict(RemovalPathPolicy::Verdict verdict,
                                          std::string reason = {}) {
    RemovalPathPolicy::Resolution resolution;
    resolution.verdict = verdict;
    resolution.reason = std::move(reason);
    return resolution;
}

} // namespace

// The root's identity is taken first, because addMarker and addAncestors compare every folder they
// meet with m_rootKey.
RemovalPathPolicy::RemovalPathPolicy(int rootFd, const Homes& homes)
    : m_root(::fcntl(rootFd, F_DUPFD_CLOEXEC, 0)) {
    if (const auto root = FileIdentity::ofFd(m_root.get())) {
        m_rootKey = {root->device, root->inode};
    }
    // Order matters: a folder that is already marked keeps its first mark. System folders
    // therefore win over a home at the same folder, and the requester's home wins over an
    // identical entry in others.
    for (const auto path : kInsideRefused) {
        addMarker(path, Mark::InsideRefused);
    }
    addMarker(kInsideAllowed, Mark::InsideAllowed);
    addMarker(homes.requester, Mark::OwnHome);
    for (const auto& home : homes.others) {
        addMarker(home, Mark::OtherHome);
    }
}

void RemovalPathPolicy::addMarker(std::string_view path, Mark mark) {
    // An empty or relative path, such as a home that was never set, is ignored.
    if (path.empty() || path.front() != '/') {
        return;
    }
    // Links are followed while opening a marker, so a home reached through a link marks the folder
    // it leads to. A folder that cannot be opened is left unmarked.
    const UniqueFd folder(openInRoot(m_root.get(), path));
    const auto identity = folder.valid() ? FileIdentity::ofFd(folder.get()) : std::nullopt;
    if (!identity) {
        return;
    }
    const Key key{identity->device, identity->inode};
    // A home that is the root itself ("/" for some system users) marks nothing.
    if (key == m_rootKey || markerOf(key) != nullptr) {
        return;
    }
    m_markers.push_back({key, mark});
    addAncestors(folder.get());
}

// Records every folder from the marker's parent up to the root.
void RemovalPathPolicy::addAncestors(int fd) {
    // Climbs with ".." from a duplicate of fd and records each parent's key once. It stops at the
    // root key, at a folder whose ".." is the folder itself, on any error, or after 4096 steps.
    UniqueFd current(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    for (int depth = 0; current.valid() && depth < 4096; ++depth) {
        UniqueFd parent(::openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        const auto identity = parent.valid() ? FileIdentity::ofFd(parent.get()) : std::nullopt;
        if (!identity) {
            return;
        }
        const Key key{identity->device, identity->inode};
        if (!holdsMarker(key)) {
            m_holders.push_back(key);
        }
        // The root's key has already been recorded as a holder by the time the loop stops here.
        if (key == m_rootKey || FileIdentity::ofFd(current.get()) == identity) {
            return;
        }
        current = std::move(parent);
    }
}

const RemovalPathPolicy::Marker* RemovalPathPolicy::markerOf(const Key& key) const {
    const auto found = std::find_if(m_markers.begin(), m_markers.end(),
                                    [&](const Marker& marker) { return marker.key == key; });
    return found == m_markers.end() ? nullptr : &*found;
}

bool RemovalPathPolicy::holdsMarker(const Key& key) const {
    return std::find(m_holders.begin(), m_holders.end(), key) != m_holders.end();
}

// Judges the item itself. The root, and any entry directly in the root, is refused. A marked
// folder is refused according to its mark; removing /var/lib/systemd/coredump as a whole is
// refused as protected. A folder holding any marker, such as /var/lib/systemd, is refused too. An
// empty answer means no objection.
std::string RemovalPathPolicy::refusalOfItem(const Key& item, const Key& parent) const {
    if (item == m_rootKey || parent == m_rootKey) {
        return "a protected folder";
    }
    if (const Marker* marker = markerOf(item)) {
        switch (marker->mark) {
        case Mark::OwnHome:
            return "the user's home folder";
        case Mark::OtherHome:
            return "another user's home";
        default:
            return "a protected folder";
        }
    }
    if (holdsMarker(item)) {
        return "a folder holding protected folders";
    }
    return {};
}

// The nearest marked folder above the item decides, separately for the system's folders and
// for homes: below /var/lib/systemd/coredump is allowed although it lies below /var/lib.
std::string RemovalPathPolicy::refusalOfAncestors(const std::vector<Key>& ancestors) const {
    // Walks from the item's parent upward. The first system marker met decides for system folders,
    // and the first home marker decides for homes. For /var/lib/systemd/coredump/core.1 the
    // nearest system marker is coredump (InsideAllowed), so /var/lib above it never decides.
    // Inside the requester's own home nothing is refused.
    bool systemDecided = false;
    bool homeDecided = false;
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        const Marker* marker = markerOf(*it);
        if (marker == nullptr) {
            continue;
        }
        const bool isHome = marker->mark == Mark::OwnHome || marker->mark == Mark::OtherHome;
        bool& decided = isHome ? homeDecided : systemDecided;
        if (decided) {
            continue;
        }
        decided = true;
        if (marker->mark == Mark::InsideRefused) {
            return "inside a protected folder";
        }
        if (marker->mark == Mark::OtherHome) {
            return "inside another user's home";
        }
    }
    return {};
}

RemovalPathPolicy::Resolution
RemovalPathPolicy::resolve(const RemovalHelperProtocol::Request& request) const {
    const std::string_view path = request.path;
    if (!isNormalisedAbsolute(path)) {
        return refused("not an absolute, normalised path", path);
    }
    // "/" passes the normalisation check but has no components to walk.
    if (path == "/") {
        return refused("a protected folder", path);
    }
    const std::vector<std::string> parts = componentsOf(path);
    UniqueFd folder(::fcntl(m_root.get(), F_DUPFD_CLOEXEC, 0));
    // The list starts with the root and gains one key for each folder passed, so it ends with the
    // item's parent.
    std::vector<Key> ancestors{m_rootKey};
    // Each step opens one component with O_NOFOLLOW and RESOLVE_NO_SYMLINKS, so a link anywhere on
    // the way fails with ELOOP instead of being followed. RESOLVE_BENEATH keeps each step inside
    // the folder already held open.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        UniqueFd next(static_cast<int>(
            openBelow(folder.get(), parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW,
                      RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH)));
        if (!next.valid()) {
            // A folder that is missing means the item is already gone, which the service reports
            // as removed.
            if (errno == ENOENT) {
                return withVerdict(Verdict::Gone);
            }
            // ELOOP comes from a link, and ENOTDIR from a file standing where a folder was
            // expected.
            if (errno == ELOOP || errno == ENOTDIR) {
                return refused("a symbolic link or a file in the path", path);
            }
            return refused(std::strerror(errno), path);
        }
        const auto identity = FileIdentity::ofFd(next.get());
        if (!identity) {
            return refused(std::strerror(errno), path);
        }
        ancestors.push_back({identity->device, identity->inode});
        folder = std::move(next);
    }
    // The last component is only stat'ed, never opened, and AT_SYMLINK_NOFOLLOW makes a link as
    // the item be judged as the link itself.
    struct statx info {};
    const std::string& name = parts.back();
    if (::statx(folder.get(), name.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT,
                STATX_TYPE | STATX_INO | STATX_MNT_ID, &info) != 0) {
        return errno == ENOENT ? withVerdict(Verdict::Gone) : refused(std::strerror(errno), path);
    }
    // The mount id is 0 when the kernel did not report it.
    const FileIdentity item{makedev(info.stx_dev_major, info.stx_dev_minor),
                            static_cast<ino_t>(info.stx_ino),
                            (info.stx_mask & STATX_MNT_ID) != 0 ? info.stx_mnt_id : 0};
    const Key itemKey{item.device, item.inode};
    // The item is checked first and its ancestors second; the first reason that is not empty wins.
    std::string why = refusalOfItem(itemKey, ancestors.back());
    if (why.empty()) {
        why = refusalOfAncestors(ancestors);
    }
    const auto parentIdentity = FileIdentity::ofFd(folder.get());
    // The item's device and mount id are compared with those of the open parent folder.
    if (why.empty() && parentIdentity &&
        SafeTreeRemover::isMountPoint(info, parentIdentity->mountId, parentIdentity->device)) {
        why = "a mount point";
    }
    if (!why.empty()) {
        return refused(why, path);
    }
    // The identity is compared only when the request sent one, since 0 0 means unknown. Because
    // this comes after the refusals, a protected path is reported as refused even if it has also
    // changed.
    if ((request.device != 0 || request.inode != 0) &&
        (request.device != item.device || request.inode != item.inode)) {
        return withVerdict(Verdict::Changed, std::string(path) + ": changed since it was found");
    }
    Resolution resolution;
    resolution.verdict = Verdict::Remove;
    // The parent descriptor is moved out, so the remover acts relative to the folder that was
    // checked.
    resolution.parent = std::move(folder);
    resolution.name = name;
    resolution.item = item;
    return resolution;
}
