/*
 * Builds a snapshot of the regular files and folders that the current user's processes hold.
 * read() lists /proc below the system root, and readProcess() keeps each process the user owns
 * together with its comm name. addOpenFiles() and addMappedFiles() then record each descriptor
 * target and each mapped file, by device and inode, against that process's index in m_processes.
 * holderOf() and running() only read the finished containers.
 */
#include "platform/apps/UserOpenFiles.h"

#include "platform/base/DirectoryReader.h"
#include "platform/base/Domains.h"
#include "platform/base/UniqueFd.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every folder here is opened read-only, must be a directory, and is close-on-exec so its
// descriptor does not survive an exec.
constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Only names made wholly of decimal digits are process folders. "self", "sys" and the other /proc
// entries fail, as does an empty name.
bool isProcessId(const char* name) {
    const std::string_view text(name);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// Reads the whole file in 4096-byte pieces. A file that will not open, or a read error, gives
// whatever was read so far, which may be empty.
std::string readSmallFile(int folderFd, const char* name) {
    const UniqueFd fd(::openat(folderFd, name, O_RDONLY | O_CLOEXEC));
    std::string text;
    char buffer[4096];
    for (ssize_t got; fd.valid() && (got = ::read(fd.get(), buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// The path of a maps line, if the mapping is of a file that still exists.
std::string_view mappedPath(std::string_view line) {
    // The path starts at the first slash, so anonymous mappings and lines naming things like
    // [heap] give nothing.
    const auto slash = line.find('/');
    if (slash == std::string_view::npos || line.ends_with(" (deleted)")) {
        return {};
    }
    return line.substr(slash);
}

} // namespace

UserOpenFiles UserOpenFiles::read() {
    UserOpenFiles files;
    // If /proc cannot be opened, the result holds no processes and no files.
    const UniqueFd proc(::open(Domains::system("/proc").c_str(), kOpenFolder));
    if (!proc.valid()) {
        return files;
    }
    for (const auto& name : DirectoryReader::names(proc.get())) {
        if (isProcessId(name.c_str())) {
            files.readProcess(proc.get(), name.c_str());
        }
    }
    return files;
}

void UserOpenFiles::readProcess(int procFd, const char* pid) {
    // A fixture may stand a link to a real process's folder here.
    const UniqueFd process(::openat(procFd, pid, kOpenFolder));
    struct stat info {};
    // A process folder belongs to the process's user, so comparing its owner with getuid() keeps
    // only this user's processes. A process that ended since the listing fails to open and is
    // skipped.
    if (!process.valid() || ::fstat(process.get(), &info) != 0 || info.st_uid != ::getuid()) {
        return;
    }
    std::string name = readSmallFile(process.get(), "comm");
    // comm ends in a newline, which is dropped so that the name compares equal to plain names in
    // running().
    if (!name.empty() && name.back() == '\n') {
        name.pop_back();
    }
    // The process is pushed before its files are read, so size() - 1 is its index. The file map
    // stores this index rather than a pointer, which a later push_back could invalidate.
    m_processes.push_back({std::atoi(pid), std::move(name)});
    addOpenFiles(process.get(), m_processes.size() - 1);
    addMappedFiles(process.get(), m_processes.size() - 1);
}

void UserOpenFiles::addOpenFiles(int processFd, std::size_t holder) {
    const UniqueFd fds(::openat(processFd, "fd", kOpenFolder));
    if (!fds.valid()) {
        return;
    }
    for (const auto& fd : DirectoryReader::names(fds.get())) {
        // Each descriptor's link leads to the open file itself, whatever its path.
        struct stat file {};
        // A descriptor closed between the listing and this call fails here and is skipped.
        // Sockets, pipes and other non-files are dropped by add().
        if (::fstatat(fds.get(), fd.c_str(), &file, 0) == 0) {
            add(file, holder);
        }
    }
}

void UserOpenFiles::addMappedFiles(int processFd, std::size_t holder) {
    std::istringstream maps(readSmallFile(processFd, "maps"));
    for (std::string line; std::getline(maps, line);) {
        const std::string path(mappedPath(line));
        // The set spans all processes, so a path already looked at for any process is not stat'ed
        // again. The file then stays with its first holder.
        if (path.empty() || !m_mappedPathsSeen.insert(path).second) {
            continue;
        }
        struct stat file {};
        if (::stat(path.c_str(), &file) == 0) {
            add(file, holder);
        }
    }
}

void UserOpenFiles::add(const struct stat& file, std::size_t holder) {
    // Only regular files and folders are kept. emplace leaves an existing key alone, so the first
    // process recorded for a file stays its holder.
    if (S_ISREG(file.st_mode) || S_ISDIR(file.st_mode)) {
        m_files.emplace(Key{file.st_dev, file.st_ino}, holder);
    }
}

const UserOpenFiles::Process* UserOpenFiles::holderOf(dev_t device, ino_t inode) const {
    const auto found = m_files.find(Key{device, inode});
    // The stored index becomes a pointer into m_processes, valid while this object lives
    // unchanged.
    return found == m_files.end() ? nullptr : &m_processes[found->second];
}

const UserOpenFiles::Process*
UserOpenFiles::running(std::initializer_list<std::string_view> names) const {
    // Processes are in /proc listing order, so the first match is the first one listed. Each name
    // is compared whole against the trimmed comm text.
    const auto found = std::find_if(m_processes.begin(), m_processes.end(), [&](const auto& p) {
        return std::find(names.begin(), names.end(), p.name) != names.end();
    });
    return found == m_processes.end() ? nullptr : &*found;
}
