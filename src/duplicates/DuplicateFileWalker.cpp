/*
 * Walks a folder tree for the duplicate search and lists application bundles for comparison.
 * getListAtPath opens the root and reads its entries once. parallelFor then walks each entry
 * through listTopLevelEntry and listRecursively into a Found of its own, and listTopLevel joins
 * these in listing order. Every entry passes takeable before use, and every folder is opened
 * relative to its parent's descriptor by openFolder, which refuses it when its device or inode
 * changed since it was looked at. consider turns a file into a candidate record or notes its
 * bundle. getListAtPath sets the walk's limit, stop token, unread count and app folders before the
 * entries are walked.
 */
#include "duplicates/DuplicateFileWalker.h"

#include "common/Log.h"
#include "common/ParallelFor.h"
#include "duplicates/EntryStat.h"
#include "platform/base/DirectoryReader.h"
#include "platform/base/UniqueFd.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <set>
#include <unistd.h>

namespace {

// Avoids a doubled slash under the root: join("/", "a") gives "/a", and join("/x", "a") gives
// "/x/a".
std::string join(const std::string& folder, const char* name) {
    std::string path;
    path.reserve(folder.size() + std::strlen(name) + 1);
    path = folder;
    if (path != "/") {
        path += '/';
    }
    path += name;
    return path;
}

// The components of an absolute or relative path, without empty ones.
std::vector<std::string_view> components(std::string_view path) {
    // Splits at each slash; find answers npos after the last slash, and that is clamped to the
    // size. For example, "/a//b/" yields "a" and "b", because end > start skips the empty pieces.
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start < path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

// The path without empty components: "/a//b/" gives "/a/b".
std::string withoutEmptyComponents(std::string_view path) {
    std::string result = path.starts_with('/') ? "/" : "";
    for (const auto part : components(path)) {
        // A slash goes between components, but not after a leading "/" that already ends in one.
        if (!result.empty() && result.back() != '/') {
            result += '/';
        }
        result += part;
    }
    return result;
}

bool equalsIgnoringCase(std::string_view text, std::string_view upperCase) {
    // The four-iterator form also requires equal lengths; only text is converted, so upperCase
    // must already be upper case.
    return std::equal(
        text.begin(), text.end(), upperCase.begin(), upperCase.end(),
        [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

bool hasAppExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // dot > 0 keeps a bare ".app" from counting; "Foo.APP" and "x.app" count, while "app" does
    // not.
    return dot != std::string_view::npos && dot > 0 &&
           equalsIgnoringCase(name.substr(dot + 1), "APP");
}

// The entry's attributes when the walk may take it: a file or folder of its folder's own
// mount. Links, devices, pipes and sockets are never looked at.
bool takeable(int folderFd, const char* name, unsigned char type, const struct statx& folder,
              struct statx& info) {
    // The listing's type rules out links, devices, pipes and sockets without a stat; DT_UNKNOWN
    // falls through to the stat.
    if (type != DT_REG && type != DT_DIR && type != DT_UNKNOWN) {
        return false;
    }
    // The entry's own attributes decide in the end, since the listing's type may be unknown.
    return EntryStat::at(folderFd, name, info) &&
           (S_ISREG(info.stx_mode) || S_ISDIR(info.stx_mode)) &&
           !EntryStat::isMountPoint(info, folder);
}

// A folder below parentFd as it was looked at: not through a link, and not when something
// else (a mount, another folder) took its place in between.
UniqueFd openFolder(int parentFd, const char* name, const struct statx& info) {
    // O_NOFOLLOW refuses a link put in place since the stat. The fstat comparison catches another
    // folder or a mount, closes the descriptor and sets ESTALE, so noteUnread counts and logs it.
    UniqueFd folder(::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (folder.valid() &&
        (::fstat(folder.get(), &opened) != 0 || opened.st_dev != EntryStat::identity(info).device ||
         opened.st_ino != info.stx_ino)) {
        folder.reset();
        errno = ESTALE;
    }
    return folder;
}

bool appendBundleFiles(int fd, const struct statx& folder, const std::string& path,
                       CandidateApp& item) {
    DirectoryReader reader(fd);
    while (const DirectoryReader::Entry* entry = reader.next()) {
        struct statx info {};
        // An entry that cannot be taken fails the whole bundle instead of being skipped, so a
        // bundle holding a link or a mount point is never compared.
        if (!takeable(fd, entry->name, entry->type, folder, info)) {
            return false;
        }
        const std::string child = join(path, entry->name);
        if (S_ISDIR(info.stx_mode)) {
            const UniqueFd below = openFolder(fd, entry->name, info);
            if (!below.valid() || !appendBundleFiles(below.get(), info, child, item)) {
                return false;
            }
            continue;
        }
        auto file = std::make_shared<CandidateFile>();
        file->filePathName = child;
        file->fileName = entry->name;
        file->fileSize = info.stx_size;
        // The bundle's total size is the sum of its regular files; folders add nothing.
        item.DirectorySize += file->fileSize;
        item.AllFileInDirectory.push_back(std::move(file));
    }
    // A listing cut short by an error fails the bundle too, since its file list would be
    // incomplete.
    return !reader.failed();
}

// A file with several names (hard links) is one file: only the first name walked stays.
void keepFirstNameOfEachFile(FileItems& files, std::size_t from) {
    // Only records from index from onward, the ones this walk added, are examined.
    std::set<std::pair<dev_t, ino_t>> seen;
    // A file with one link never enters the set. For a file with more, the first (device, inode)
    // is inserted, later ones fail emplace and are removed; remove_if keeps order, so the first
    // name in walk order survives.
    const auto repeated = [&](const std::shared_ptr<CandidateFile>& file) {
        return file->linkCount > 1 &&
               !seen.emplace(file->identity.device, file->identity.inode).second;
    };
    files.erase(
        std::remove_if(files.begin() + static_cast<std::ptrdiff_t>(from), files.end(), repeated),
        files.end());
}

} // namespace

std::string DuplicateFileWalker::currentPath() const {
    // Returns a copy taken under the lock, since the walking threads rewrite the path.
    std::lock_guard lock(m_pathMutex);
    return m_CurrentPath;
}

void DuplicateFileWalker::setCurrentPath(const std::string& path) {
    std::lock_guard lock(m_pathMutex);
    m_CurrentPath = path;
}

// For example, ".profile" and "a/.git/x" are hidden, while "a/b.c" is not.
bool DuplicateFileWalker::IsHiddenFile(std::string_view path) {
    // Checked for every file walked: no allocation.
    return path.starts_with('.') || path.find("/.") != std::string_view::npos;
}

bool DuplicateFileWalker::IsSystemDirectory(std::string_view path) {
    // Only the first component counts, so "/usr/x" and "usr" both match; listTopLevelEntry passes
    // the entry's bare name.
    const auto parts = components(path);
    if (parts.empty()) {
        return false;
    }
    const std::string_view first = parts.front();
    for (const char* name :
         {"proc", "sys", "dev", "run", "boot", "etc", "usr", "var", "bin", "sbin", "snap", "tmp"}) {
        if (first == name) {
            return true;
        }
    }
    // Any first component beginning with "lib" counts, compared in lower case only, for example
    // "lib64" and "libexec".
    if (first.starts_with("lib")) {
        return true;
    }
    for (const char* name : {"LIBRARY", "DEVELOPER", "SYSTEM", "VOLUMES", "BIN", "SBIN"}) {
        if (equalsIgnoringCase(first, name)) {
            return true;
        }
    }
    return false;
}

// For example, "/a/B.app/c/d.app/f" gives "/a/B.app": the first matching component wins, and the
// prefix loses its empty components.
std::string DuplicateFileWalker::bundleOf(std::string_view path) {
    // Asked for every file walked: components are looked at in place.
    for (std::size_t start = 0; start < path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start && hasAppExtension(path.substr(start, end - start))) {
            return withoutEmptyComponents(path.substr(0, end));
        }
        start = end + 1;
    }
    return {};
}

bool DuplicateFileWalker::getAppDirectory(const std::string& path,
                                          std::vector<std::string>& outArray,
                                          std::uint64_t limitSize) {
    const std::string bundle = bundleOf(path);
    if (bundle.empty()) {
        return false;
    }
    struct stat info {};
    // lstat of the item itself; when it fails the size counts as 0, so no bundle is recorded, yet
    // true is still returned because the item lies in a bundle.
    const std::uint64_t size =
        ::lstat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    // A linear search keeps each bundle only once in this list.
    if (size > limitSize && std::find(outArray.begin(), outArray.end(), bundle) == outArray.end()) {
        outArray.push_back(bundle);
    }
    return true;
}

bool DuplicateFileWalker::getAllFilePathName(const std::string& bundle, CandidateApp& item) {
    // A bundle that is itself a symbolic link fails to open here.
    const UniqueFd fd(::open(bundle.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct statx info {};
    if (!fd.valid() || !EntryStat::ofFd(fd.get(), info)) {
        return false;
    }
    // A bundle whose parent folder cannot be identified is not listed.
    const auto folder = FileIdentity::ofPath(std::filesystem::path(bundle).parent_path());
    if (!folder) {
        return false;
    }
    item.identity = EntryStat::identity(info);
    item.folder = *folder;
    return appendBundleFiles(fd.get(), info, bundle, item);
}

bool DuplicateFileWalker::getListAtPath(const std::string& path, FileItems& fileArray,
                                        std::vector<std::string>& directoryArray,
                                        std::uint64_t limittedSize, std::stop_token stop) {
    // Kept for the whole walk, since listRecursively and consider check it at every step.
    m_stop = std::move(stop);
    // Unlike the folders below it, the root is opened without O_NOFOLLOW.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct statx info {};
    // Reset before the early return, so a root that cannot be opened counts as one unread folder,
    // unless errno is ENOENT.
    m_unread = 0;
    if (!fd.valid() || !EntryStat::ofFd(fd.get(), info)) {
        noteUnread(path);
        return false;
    }
    m_limit = limittedSize;
    // When app folders are searched, an empty set is used; otherwise the current user's folders
    // are used.
    m_appFolders = m_bSearchAppFolders ? AppDataFolders({}) : AppDataFolders::ofUser();
    // "/" however it is spelt ("//", "/usr/..").
    m_rootIsSlash = EntryStat::identity(info) == FileIdentity::ofPath("/");
    // getListAtPath answers true once the root is open, whatever the entries below it yield.
    listTopLevel(path, {fd.get(), info}, fileArray, directoryArray);
    return true;
}

// The root's entries are walked on every core, each into its own lists; joined in listing
// order, the lists are the same as from one walk in that order.
void DuplicateFileWalker::listTopLevel(const std::string& root, const Folder& folder,
                                       FileItems& files, std::vector<std::string>& bundles) {
    // Names are copied into owned strings first, so the parallel pass can index them.
    std::vector<Entry> entries;
    DirectoryReader reader(folder.fd);
    while (const DirectoryReader::Entry* entry = reader.next()) {
        entries.push_back({entry->name, entry->type});
    }
    // One Found per entry, written only by the task for that index, so the tasks share no list.
    std::vector<Found> found(entries.size());
    parallelFor(entries.size(), [&](std::size_t i, unsigned) {
        listTopLevelEntry(root, folder, entries[i], found[i]);
    });
    // The dedup pass only looks at the records that this walk appended.
    const std::size_t before = files.size();
    bool severalNames = false;
    for (auto& part : found) {
        std::move(part.files.begin(), part.files.end(), std::back_inserter(files));
        severalNames = severalNames || part.severalNames;
        for (auto& bundle : part.bundles) {
            // Only a root inside a bundle puts one bundle under several entries.
            if (std::find(bundles.begin(), bundles.end(), bundle) == bundles.end()) {
                bundles.push_back(std::move(bundle));
            }
        }
    }
    // Only then: the pass would touch every record again.
    if (severalNames) {
        keepFirstNameOfEachFile(files, before);
    }
}

void DuplicateFileWalker::listTopLevelEntry(const std::string& root, const Folder& folder,
                                            const Entry& entry, Found& found) {
    const std::string path = join(root, entry.name.c_str());
    struct statx info {};
    // An entry that cannot be taken is skipped silently.
    if (!takeable(folder.fd, entry.name.c_str(), entry.type, folder.info, info)) {
        return;
    }
    // A file directly in the root goes straight to consider.
    if (!S_ISDIR(info.stx_mode)) {
        consider(path, info, folder, found);
        return;
    }
    // System folders are skipped only at the top level, and only when the root is "/": walking "/"
    // skips "usr", but walking "/home" keeps a "usr" folder inside it.
    if ((!m_bSearchHiddenFile && IsHiddenFile(path)) ||
        (!m_bSearchSystemDirectory && m_rootIsSlash && IsSystemDirectory(entry.name)) ||
        skipsFolder(path)) {
        return;
    }
    // Unlike deeper folders, a top-level folder is never passed to consider itself.
    listRecursively(folder, path, info, found);
}

// Lists a folder's entries before the folder itself. False when stopped or unreadable, and
// then the folder itself is not taken.
bool DuplicateFileWalker::listRecursively(const Folder& parent, const std::string& path,
                                          const struct statx& info, Found& found) {
    if (m_stop.stop_requested()) {
        return false;
    }
    setCurrentPath(path);
    // The last component of path is the name relative to parent.fd: "/x/y" gives "y".
    const UniqueFd fd = openFolder(parent.fd, path.c_str() + path.rfind('/') + 1, info);
    if (!fd.valid()) {
        noteUnread(path);
        return false;
    }
    const Folder folder{fd.get(), info};
    DirectoryReader reader(fd.get());
    while (const DirectoryReader::Entry* entry = reader.next()) {
        struct statx child {};
        // Links, mount points and special files are passed over without counting as unread.
        if (!takeable(fd.get(), entry->name, entry->type, info, child)) {
            continue;
        }
        const std::string childPath = join(path, entry->name);
        if (!S_ISDIR(child.stx_mode)) {
            consider(childPath, child, folder, found);
        } else if ((!m_bSearchHiddenFile && entry->name[0] == '.') || skipsFolder(childPath)) {
            // Everything below a hidden folder is hidden and would be passed over; an
            // application's folder is left out whole.
            continue;
        } else if (listRecursively(folder, childPath, child, found)) {
            // The folder itself is considered after its contents, so a bundle folder such as
            // "Foo.app" is recorded through getAppDirectory; this happens only when the walk was
            // not stopped and the folder could be opened.
            consider(childPath, child, folder, found);
        }
    }
    // A listing cut short still returns true: the entries already read are kept, and the folder is
    // counted as unread.
    if (reader.failed()) {
        noteUnread(path);
    }
    return true;
}

bool DuplicateFileWalker::skipsFolder(const std::string& path) const {
    // With app folders searched, no folder is skipped for this reason.
    return !m_bSearchAppFolders && m_appFolders.holds(path);
}

void DuplicateFileWalker::noteUnread(const std::string& path) {
    if (errno != ENOENT) { // else gone since it was seen
        ++m_unread;
    }
    // The reason is logged even for a folder that has vanished, which is not counted.
    Log::write("get contents Of Directory At Path failed%s",
               (path + ": " + std::strerror(errno)).c_str());
}

void DuplicateFileWalker::consider(const std::string& path, const struct statx& info,
                                   const Folder& folder, Found& found) {
    // The stop request is checked again here, so nothing more is recorded once it arrives.
    if (m_stop.stop_requested() || (!m_bSearchHiddenFile && IsHiddenFile(path))) {
        return;
    }
    // Anything inside a bundle is handled as its bundle, and folders never become records; a
    // folder reaches this point only so that its bundle can be noted.
    if (getAppDirectory(path, found.bundles, m_limit) || S_ISDIR(info.stx_mode)) {
        return;
    }
    const std::uint64_t size = info.stx_size;
    // The limit is exclusive: with 0, a 0-byte file is left out and a 1-byte file is taken.
    if (size <= m_limit) {
        return;
    }
    Log::debug("file:%s filesize:%llu", path.c_str(), static_cast<unsigned long long>(size));
    auto item = std::make_shared<CandidateFile>();
    item->filePathName = path;
    item->fileName = path.substr(path.rfind('/') + 1);
    item->fileSize = size;
    item->ModificationDate = std::chrono::sys_time<std::chrono::nanoseconds>(
        std::chrono::nanoseconds(EntryStat::modifiedNs(info)));
    item->identity = EntryStat::identity(info);
    // The inode of the folder that holds the file, taken from the attributes read when that folder
    // was opened.
    item->folderInode = folder.info.stx_ino;
    item->linkCount = info.stx_nlink;
    // Flags this entry's Found, so listTopLevel runs the hard-link dedup pass only when some file
    // has several names.
    found.severalNames = found.severalNames || item->linkCount > 1;
    found.files.push_back(std::move(item));
}
