/*
 * Walks each target from its parent folder's descriptor and handles each entry by its type:
 * folders are emptied recursively and then removed, regular files are overwritten, renamed,
 * truncated and unlinked, and other entries lose only their name. The FileIdentity first seen is
 * compared again after each open and before each unlink, so an item swapped in between is reported
 * and kept. Failures go through fail, which writes one line to err and returns false, so callers
 * can write result || fail(...).
 */
#include "SecureRemover.h"

#include "common/CommUti.h"
#include "platform/base/BeneathOpener.h"
#include "platform/base/DirectoryReader.h"
#include "platform/base/FolderPathOpener.h"
#include "platform/base/UniqueFd.h"
#include "platform/removal/SafeTreeRemover.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr unsigned kStatxWanted =
    STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_NLINK | STATX_MNT_ID;
constexpr int kScrambleRounds = 3;

// AT_SYMLINK_NOFOLLOW makes a link describe itself, so removeEntry sees a link and never its
// target; an empty name with AT_EMPTY_PATH describes the descriptor itself.
bool statAt(int folderFd, const char* name, struct statx& info, int flags = 0) {
    return ::statx(folderFd, name, flags | AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT,
                   kStatxWanted, &info) == 0;
}

int openBeneath(int parentFd, const char* name, int flags) {
    return BeneathOpener::open(parentFd, name, flags);
}

std::string procPathOf(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// Gives the open file (an O_PATH descriptor) back the owner's right to write, and clears
// its immutable flag; what fails here shows when the file is opened for writing.
void makeWritable(int pathFd, const struct statx& info) {
    // The /proc/self/fd path reaches the file this descriptor holds, not whatever the name may
    // lead to by now.
    const std::string proc = procPathOf(pathFd);
    // Only when the owner lacks write: the other permission bits are kept and owner read and write
    // are added.
    if ((info.stx_mode & S_IWUSR) == 0) {
        ::chmod(proc.c_str(), (info.stx_mode & 07777) | S_IRUSR | S_IWUSR);
    }
    // The flag ioctls need an opened file, which an O_PATH descriptor is not.
    const UniqueFd readable(::open(proc.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    int flags = 0;
    if (readable.valid() && ::ioctl(readable.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
        (flags & FS_IMMUTABLE_FL) != 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(readable.get(), FS_IOC_SETFLAGS, &flags);
    }
}

// Volumes that write a changed block elsewhere, so each pass needs room of its own.
bool writesCopies(long type) {
    constexpr long kBtrfs = 0x9123683E;
    constexpr long kZfs = 0x2FC12FC1;
    constexpr long kBcachefs = 0xCA451A4E;
    constexpr long kXfs = 0x58465342; // reflinked blocks are copied
    constexpr long kNilfs = 0x3434;
    constexpr long kF2fs = 0xF2F52010;
    return type == kBtrfs || type == kZfs || type == kBcachefs || type == kXfs || type == kNilfs ||
           type == kF2fs;
}

std::string trimmedPath(std::string path) {
    // Trailing slashes would leave an empty filename: "a/b//" becomes "a/b", while "/" stays as it
    // is and is refused by removePath.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

} // namespace

SecureRemover::SecureRemover(const SrmOptions& options, FileOverwriter& overwriter,
                             RandomStream& random, std::ostream& out, std::ostream& err)
    : m_options(options), m_passes(PassScheme::passes(options.scheme, options.zeroFill)),
      m_overwriter(overwriter), m_random(random), m_out(out), m_err(err) {}

bool SecureRemover::removePath(const SrmOptions::Target& target) {
    const std::string path = trimmedPath(target.path);
    const std::filesystem::path item(path);
    const std::string name = item.filename();
    if (path == "/" || name == "." || name == "..") {
        return fail(path, "refusing to erase this folder");
    }
    // A bare name such as "notes" has no parent path, so its folder is the current one.
    const std::filesystem::path folder = item.has_parent_path() ? item.parent_path() : ".";
    const UniqueFd parentFd(FolderPathOpener::open(folder));
    const int openError = errno;
    const auto parent = parentFd.valid() ? FileIdentity::ofFd(parentFd.get()) : std::nullopt;
    // With an expected identity from --expect, any failure to open the folder other than a missing
    // one is reported at once.
    if (!parentFd.valid() && openError != ENOENT && target.parent) {
        return fail(path, std::strerror(openError));
    }
    struct statx info {};
    if (target.parent &&
        (parent != target.parent || FileIdentity::at(parentFd.get(), name.c_str()) != target.item ||
         !statAt(parentFd.get(), name.c_str(), info) || !S_ISREG(info.stx_mode))) {
        // A folder swapped for a link, or a file moved away or replaced (a freed inode number
        // may come back at once, as a pipe say): not what was listed, which was a file.
        return fail(path, "changed since it was listed; left alone");
    }
    if (!parent) {
        const int error = parentFd.valid() ? errno : openError;
        return (error == ENOENT && m_options.force) || fail(path, std::strerror(error));
    }
    return removeEntry(parentFd.get(), *parent, name.c_str(), path);
}

bool SecureRemover::removeEntry(int parentFd, const FileIdentity& parent, const char* name,
                                const std::string& shown) {
    struct statx info {};
    const auto identity = FileIdentity::at(parentFd, name);
    if (!identity || !statAt(parentFd, name, info)) {
        return (errno == ENOENT && m_options.force) || fail(shown, std::strerror(errno));
    }
    // The entry is judged against its folder's mount id and device, so a mount point inside a tree
    // stops the descent there.
    if (SafeTreeRemover::isMountPoint(info, parent.mountId, parent.device)) {
        return fail(shown, "a mount point; the file system mounted there is not entered");
    }
    if (S_ISDIR(info.stx_mode)) {
        return removeFolder(parentFd, name, shown, *identity);
    }
    if (S_ISREG(info.stx_mode)) {
        return eraseFile(parentFd, name, shown, *identity, info.stx_nlink);
    }
    // Links, devices, pipes and sockets hold no content of their own: only the name goes.
    return unlinkChecked(parentFd, name, *identity, shown) && removed(shown);
}

bool SecureRemover::removeFolder(int parentFd, const char* name, const std::string& shown,
                                 const FileIdentity& listed) {
    if (!m_options.recursive) {
        return fail(shown, "a folder (r erases folders)");
    }
    const UniqueFd folderFd(openBeneath(parentFd, name, O_RDONLY | O_DIRECTORY));
    if (!folderFd.valid()) {
        return fail(shown, std::strerror(errno));
    }
    if (FileIdentity::ofFd(folderFd.get()) != listed) {
        return fail(shown, "changed since it was listed; left alone");
    }
    bool allGone = true;
    for (const std::string& entry : DirectoryReader::names(folderFd.get())) {
        std::string inside = shown;
        inside += '/';
        inside += entry;
        // removeEntry runs before && allGone, so every entry is tried even after one has failed,
        // and each failure gets its own message.
        allGone = removeEntry(folderFd.get(), listed, entry.c_str(), inside) && allGone;
    }
    if (!allGone) {
        return fail(shown, "kept, as something inside it stayed");
    }
    RemovalExpectation expect;
    expect.item = listed;
    // SafeTreeRemover is handed the listed identity to compare with what it finds at name.
    const RemovalResult result = SafeTreeRemover({}).removeAt(parentFd, name, expect);
    return result.removed ? removed(shown) : fail(shown, result.reason);
}

bool SecureRemover::eraseFile(int parentFd, const char* name, const std::string& shown,
                              const FileIdentity& listed, std::uint32_t links) {
    if (links > 1) {
        // Its content belongs to its other names as well.
        return fail(shown, "has other hard links; left alone");
    }
    const UniqueFd fd(openForWriting(parentFd, name, listed));
    if (!fd.valid()) {
        return fail(shown, std::strerror(errno));
    }
    struct statx opened {};
    if (!statAt(fd.get(), "", opened, AT_EMPTY_PATH) || FileIdentity::ofFd(fd.get()) != listed ||
        !S_ISREG(opened.stx_mode)) {
        return fail(shown, "changed since it was listed; left alone");
    }
    // Checked again on the opened file, as a link may have been added since the first look.
    if (opened.stx_nlink > 1) {
        return fail(shown, "has other hard links; left alone");
    }
    const auto extents = FileOverwriter::dataExtents(fd.get(), opened.stx_size);
    // On a volume that writes copies, a pass may need as many free bytes as the file holds data,
    // so this is checked before the first write.
    if (const std::string why = lackOfRoom(fd.get(), FileOverwriter::bytesIn(extents));
        !why.empty()) {
        return fail(shown, why);
    }
    if (const int error = m_overwriter.overwrite(fd.get(), extents, m_passes); error != 0) {
        return fail(shown, std::strerror(error));
    }
    // Renaming comes after the data passes and before truncation; the returned name, not the
    // original, is the one unlinked.
    const std::string last = scrambleName(parentFd, name);
    // Truncating to zero drops the size and the blocks; fsync makes that durable before the name
    // goes.
    if (::ftruncate(fd.get(), 0) != 0 || ::fsync(fd.get()) != 0) {
        return fail(shown, std::strerror(errno));
    }
    if (!unlinkChecked(parentFd, last.c_str(), listed, shown)) {
        return false;
    }
    ::fsync(parentFd);
    return removed(shown);
}

int SecureRemover::openForWriting(int parentFd, const char* name, const FileIdentity& listed) {
    // O_NONBLOCK keeps the open from hanging if the name now leads to a pipe or device; the
    // regular-file check in eraseFile then refuses it.
    UniqueFd fd(openBeneath(parentFd, name, O_WRONLY | O_NONBLOCK));
    // Only a permission refusal is worth a second try; success or any other error goes straight
    // back with its errno.
    if (fd.valid() || (errno != EACCES && errno != EPERM)) {
        return fd.release();
    }
    const int denied = errno;
    const UniqueFd path(openBeneath(parentFd, name, O_PATH));
    struct statx info {};
    // The file is changed only once it is shown, through the O_PATH descriptor, to be the listed
    // regular file with a single name.
    if (path.valid() && statAt(path.get(), "", info, AT_EMPTY_PATH) &&
        FileIdentity::of(info) == listed && S_ISREG(info.stx_mode) && info.stx_nlink == 1) {
        makeWritable(path.get(), info);
        fd.reset(openBeneath(parentFd, name, O_WRONLY | O_NONBLOCK));
    }
    if (!fd.valid()) {
        // The caller reports the first refusal, not whatever the second attempt left in errno.
        errno = denied;
    }
    return fd.release();
}

std::string SecureRemover::lackOfRoom(int fd, std::uint64_t dataBytes) {
    struct statfs volume {};
    if (dataBytes == 0 || ::fstatfs(fd, &volume) != 0 || !writesCopies(volume.f_type)) {
        return {};
    }
    // Blocks available to unprivileged users times block size: 1,000 blocks of 4,096 bytes give
    // 4,096,000 bytes, so a file holding 5,000,000 bytes of data is refused.
    const std::uint64_t free = static_cast<std::uint64_t>(volume.f_bavail) * volume.f_bsize;
    if (free >= dataBytes) {
        return {};
    }
    return "its volume writes each pass to new blocks and has " +
           CommUti::longlongDiskSize(static_cast<std::int64_t>(free)) + " free of the " +
           CommUti::longlongDiskSize(static_cast<std::int64_t>(dataBytes)) +
           " a pass needs; left alone";
}

std::string SecureRemover::scrambleName(int parentFd, std::string name) {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::vector<std::byte> noise(name.size());
    // Three renames, each to a fresh random name of the same length: a 10-character name becomes
    // 10 letters or digits, each picked by a noise byte modulo 62.
    for (int round = 0; round < kScrambleRounds; ++round) {
        m_random.fill(noise);
        std::string next(name.size(), 'x');
        for (std::size_t i = 0; i < next.size(); ++i) {
            next[i] = kLetters[std::to_integer<unsigned>(noise[i]) % kLetters.size()];
        }
        // RENAME_NOREPLACE never replaces an existing entry; a failed round keeps the previous
        // name, so the name returned is the last one the file was given.
        if (::renameat2(parentFd, name.c_str(), parentFd, next.c_str(), RENAME_NOREPLACE) == 0) {
            name = std::move(next);
        }
    }
    return name;
}

bool SecureRemover::unlinkChecked(int parentFd, const char* name, const FileIdentity& expected,
                                  const std::string& shown) {
    // The name must still lead to the expected item right before unlinkat; with flags of 0 the
    // kernel refuses to unlink a folder here.
    if (FileIdentity::at(parentFd, name) != expected) {
        return fail(shown, "changed since it was listed; left alone");
    }
    return ::unlinkat(parentFd, name, 0) == 0 || fail(shown, std::strerror(errno));
}

bool SecureRemover::fail(const std::string& shown, const std::string& why) {
    m_err << "srm: " << shown << ": " << why << '\n';
    return false;
}

bool SecureRemover::removed(const std::string& shown) {
    if (m_options.verbose) {
        m_out << "removed '" << shown << "'\n";
    }
    return true;
}
