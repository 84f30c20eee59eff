#include "SecureRemover.h"

#include "platform/DirectoryReader.h"
#include "platform/SafeTreeRemover.h"
#include "platform/UniqueFd.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr unsigned kStatxWanted =
    STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_NLINK | STATX_MNT_ID;
constexpr int kScrambleRounds = 3;

bool statAt(int folderFd, const char* name, struct statx& info, int flags = 0) {
    return ::statx(folderFd, name, flags | AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT,
                   kStatxWanted, &info) == 0;
}

// An entry of the folder parentFd, opened without following a link or leaving the mount.
int openBeneath(int parentFd, const char* name, int flags) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH;
    const long fd = ::syscall(SYS_openat2, parentFd, name, &how, sizeof how);
    if (fd >= 0 || errno != ENOSYS) {
        return static_cast<int>(fd);
    }
    return ::openat(parentFd, name, flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
}

std::string trimmedPath(std::string path) {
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

bool SecureRemover::removePath(std::string path) {
    path = trimmedPath(std::move(path));
    const std::filesystem::path item(path);
    const std::string name = item.filename();
    if (path == "/" || name == "." || name == "..") {
        return fail(path, "refusing to erase this folder");
    }
    const std::filesystem::path folder = item.has_parent_path() ? item.parent_path() : ".";
    const UniqueFd parentFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const auto parent = parentFd.valid() ? FileIdentity::ofFd(parentFd.get()) : std::nullopt;
    if (!parent) {
        return (errno == ENOENT && m_options.force) || fail(path, std::strerror(errno));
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
        allGone =
            removeEntry(folderFd.get(), listed, entry.c_str(), shown + "/" + entry) && allGone;
    }
    if (!allGone) {
        return fail(shown, "kept, as something inside it stayed");
    }
    RemovalExpectation expect;
    expect.item = listed;
    const RemovalResult result = SafeTreeRemover({}).removeAt(parentFd, name, expect);
    return result.removed ? removed(shown) : fail(shown, result.reason);
}

bool SecureRemover::eraseFile(int parentFd, const char* name, const std::string& shown,
                              const FileIdentity& listed, std::uint32_t links) {
    if (links > 1) {
        // Its content belongs to its other names as well.
        return fail(shown, "has other hard links; left alone");
    }
    const UniqueFd fd(openBeneath(parentFd, name, O_WRONLY | O_NONBLOCK));
    if (!fd.valid()) {
        return fail(shown, std::strerror(errno));
    }
    struct statx opened {};
    if (!statAt(fd.get(), "", opened, AT_EMPTY_PATH) || FileIdentity::ofFd(fd.get()) != listed ||
        !S_ISREG(opened.stx_mode)) {
        return fail(shown, "changed since it was listed; left alone");
    }
    if (const int error = m_overwriter.overwrite(fd.get(), opened.stx_size, m_passes); error != 0) {
        return fail(shown, std::strerror(error));
    }
    const std::string last = scrambleName(parentFd, name);
    if (::ftruncate(fd.get(), 0) != 0 || ::fsync(fd.get()) != 0) {
        return fail(shown, std::strerror(errno));
    }
    if (!unlinkChecked(parentFd, last.c_str(), listed, shown)) {
        return false;
    }
    ::fsync(parentFd);
    return removed(shown);
}

std::string SecureRemover::scrambleName(int parentFd, std::string name) {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::vector<std::byte> noise(name.size());
    for (int round = 0; round < kScrambleRounds; ++round) {
        m_random.fill(noise);
        std::string next(name.size(), 'x');
        for (std::size_t i = 0; i < next.size(); ++i) {
            next[i] = kLetters[std::to_integer<unsigned>(noise[i]) % kLetters.size()];
        }
        if (::renameat2(parentFd, name.c_str(), parentFd, next.c_str(), RENAME_NOREPLACE) == 0) {
            name = std::move(next);
        }
    }
    return name;
}

bool SecureRemover::unlinkChecked(int parentFd, const char* name, const FileIdentity& expected,
                                  const std::string& shown) {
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
