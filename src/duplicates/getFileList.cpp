/*
 * Walks a search root into candidate records and bundle paths. getListAtPath opens the root,
 * listTopLevel reads its entry names and shares them among worker threads, and listTopLevelEntry
 * follows a link once before listRecursively descends without links. Every entry reaches consider,
 * which diverts anything inside a bundle to the bundle list and keeps non-folders larger than the
 * limit. Each top-level entry fills only its own Found slot, and the slots are joined in listing
 * order. m_bStopSearch, read at each folder and entry, ends the walk from any thread.
 */
#include "duplicates/getFileList.h"

#include "common/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace {

// Opens read-only, requires a folder, and keeps the descriptor from being inherited across exec.
constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::string join(const std::string& folder, const char* name) {
    std::string path;
    path.reserve(folder.size() + std::strlen(name) + 1);
    path = folder;
    // Avoids a double slash under the root: "/" and "a" give "/a", while "/x" and "a" give "/x/a".
    if (path != "/") {
        path += '/';
    }
    path += name;
    return path;
}

std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

// The components of an absolute or relative path, without empty ones.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start < path.size();) {
        // find returns npos for the last component, and clamping turns that into the path length.
        // For example, "//a/b/" yields "a" and "b".
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

bool hasAppExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // dot > 0 rules out a name that is only ".app". "Tool.APP" matches, while "app" alone does
    // not.
    return dot != std::string_view::npos && dot > 0 && upper(name.substr(dot + 1)) == "APP";
}

std::optional<std::chrono::system_clock::time_point> modificationDate(const struct stat& info) {
    // Adds the seconds and nanoseconds of st_mtim, then converts them to the clock's own tick.
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) +
            std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

class Folder {
public:
    // On success fdopendir takes the descriptor and closedir later releases it; on failure the
    // descriptor is closed here. Either way, every descriptor passed in is owned by the Folder,
    // and a negative one leaves it unopened.
    explicit Folder(int fd) : m_dir(fd >= 0 ? ::fdopendir(fd) : nullptr) {
        if (m_dir == nullptr && fd >= 0) {
            ::close(fd);
        }
    }
    ~Folder() {
        if (m_dir != nullptr) {
            ::closedir(m_dir);
        }
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    bool isOpen() const { return m_dir != nullptr; }
    // Valid only when isOpen is true.
    int fd() const { return ::dirfd(m_dir); }
    // The next entry other than "." and "..", or null.
    const dirent* next() {
        while (const dirent* entry = ::readdir(m_dir)) {
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
                return entry;
            }
        }
        return nullptr;
    }

private:
    DIR* m_dir;
};

void logListingFailure(const std::string& path) {
    // errno must still hold the failing call's error, so this runs right after that call.
    Log::write("get contents Of Directory At Path failed%s",
               (path + ": " + std::strerror(errno)).c_str());
}

bool appendBundleFiles(int fd, const std::string& path, AppAttrbItem& item) {
    Folder folder(fd);
    if (!folder.isOpen()) {
        return false;
    }
    while (const dirent* entry = folder.next()) {
        const std::string child = join(path, entry->d_name);
        struct stat followed {};
        // Two stats are taken: following the link tells whether the entry leads to a folder, and
        // the own stat tells whether it is one.
        const bool isDirectory =
            ::fstatat(folder.fd(), entry->d_name, &followed, 0) == 0 && S_ISDIR(followed.st_mode);
        struct stat own {};
        if (::fstatat(folder.fd(), entry->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(own.st_mode)) {
            // One unreadable subfolder fails the whole bundle, though the files already appended
            // stay in item.
            if (!appendBundleFiles(::openat(folder.fd(), entry->d_name, kOpenFolder), child,
                                   item)) {
                return false;
            }
            continue;
        }
        if (isDirectory) {
            continue; // a link to a folder is not a file of the bundle
        }
        // Everything else, links to files included, is recorded with its own unfollowed size.
        auto file = std::make_shared<fileAttrbItem>();
        file->filePathName = child;
        file->fileName = entry->d_name;
        file->fileSize = static_cast<std::uint64_t>(own.st_size);
        item.DirectorySize += file->fileSize;
        item.AllFileInDirectory.push_back(std::move(file));
    }
    return true;
}

} // namespace

std::string getFileList::currentPath() const {
    // Locked because the walk's threads set the path while other threads read it.
    std::lock_guard lock(m_pathMutex);
    return m_CurrentPath;
}

void getFileList::setCurrentPath(const std::string& path) {
    std::lock_guard lock(m_pathMutex);
    m_CurrentPath = path;
}

bool getFileList::IsHiddenFile(std::string_view path) {
    for (const auto part : components(path)) {
        // Every component is non-empty, so front() is defined; "/a/.cache/b" counts as hidden.
        if (part.front() == '.') {
            return true;
        }
    }
    return false;
}

bool getFileList::IsSystemDirectory(std::string_view path) {
    const auto parts = components(path);
    if (parts.empty()) {
        return false;
    }
    // Only the first component counts: "/library/x" matches, while "/Users/Library" does not.
    const std::string first = upper(parts.front());
    for (const char* name : {"LIBRARY", "DEVELOPER", "SYSTEM", "VOLUMES", "BIN", "SBIN"}) {
        if (first == name) {
            return true;
        }
    }
    return false;
}

std::string getFileList::bundleOf(std::string_view path) {
    // A leading slash is kept and later components are joined with '/': "/a/B.app/c/D.app/x" gives
    // "/a/B.app".
    std::string prefix = path.starts_with('/') ? "/" : "";
    for (const auto part : components(path)) {
        if (!prefix.empty() && prefix.back() != '/') {
            prefix += '/';
        }
        prefix += part;
        if (hasAppExtension(part)) {
            return prefix;
        }
    }
    return {};
}

bool getFileList::getAppDirectory(const std::string& path, std::vector<std::string>& outArray,
                                  std::uint64_t limitSize) {
    const std::string bundle = bundleOf(path);
    if (bundle.empty()) {
        return false;
    }
    struct stat info {};
    // lstat measures the item itself, which for a folder is the folder entry's size. A failed
    // lstat counts as 0, which is never above the limit.
    const std::uint64_t size =
        ::lstat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    // Returns true even when the bundle is not recorded, which still keeps the item out of the
    // candidates.
    if (size > limitSize && std::find(outArray.begin(), outArray.end(), bundle) == outArray.end()) {
        outArray.push_back(bundle);
    }
    return true;
}

bool getFileList::getAllFilePathName(const std::string& bundle, AppAttrbItem& item) {
    return appendBundleFiles(::open(bundle.c_str(), kOpenFolder), bundle, item);
}

bool getFileList::getListAtPath(const std::string& path, FileItems& fileArray,
                                std::vector<std::string>& directoryArray,
                                std::uint64_t limittedSize) {
    // Reset so that a walker stopped earlier can walk again.
    m_bStopSearch = false;
    const int fd = ::open(path.c_str(), kOpenFolder);
    if (fd < 0) {
        logListingFailure(path);
        return false;
    }
    // Stored for consider, which reads it from every worker thread.
    m_limit = limittedSize;
    // Ownership of fd passes to the Folder inside listTopLevel.
    listTopLevel(path, fd, fileArray, directoryArray);
    return true;
}

// The root's entries are walked on every core, each into its own lists; joined in listing
// order, the lists are the same as from one walk in that order.
void getFileList::listTopLevel(const std::string& root, int fd, FileItems& files,
                               std::vector<std::string>& bundles) {
    Folder folder(fd);
    std::vector<std::string> names;
    // Names are read up front so workers can index them. The Folder stays open until all workers
    // have joined, because they open entries through its descriptor.
    while (const dirent* entry = folder.next()) {
        names.emplace_back(entry->d_name);
    }
    std::vector<Found> found(names.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < names.size();) {
            // found[i] is written only by the worker that claimed i, so no lock is needed.
            listTopLevelEntry(root, folder.fd(), names[i], found[i]);
        }
    };
    std::vector<std::thread> helpers;
    // A hardware_concurrency of 0 or 1, or a single entry, leaves the caller working alone.
    for (unsigned i = 1; i < std::thread::hardware_concurrency() && i < names.size(); ++i) {
        helpers.emplace_back(work);
    }
    work();
    for (auto& helper : helpers) {
        helper.join();
    }
    for (auto& part : found) {
        std::move(part.files.begin(), part.files.end(), std::back_inserter(files));
        for (auto& bundle : part.bundles) {
            // Only a root inside a bundle puts one bundle under several entries.
            if (std::find(bundles.begin(), bundles.end(), bundle) == bundles.end()) {
                bundles.push_back(std::move(bundle));
            }
        }
    }
}

// Directly below the root, links are followed: a link to a folder is walked under its own
// path, a link to a file is taken like a file.
void getFileList::listTopLevelEntry(const std::string& root, int fd, const std::string& name,
                                    Found& found) {
    const std::string path = join(root, name.c_str());
    struct stat info {};
    // Flag 0 follows links, so a link whose target is gone is logged and skipped.
    if (::fstatat(fd, name.c_str(), &info, 0) != 0) {
        Log::write("directory not exsts:%s", path.c_str());
        return;
    }
    if (!S_ISDIR(info.st_mode)) {
        struct stat own {};
        ::fstatat(fd, name.c_str(), &own, AT_SYMLINK_NOFOLLOW);
        consider(path, false, own, found);
        return;
    }
    if ((!m_bSearchHiddenFile && IsHiddenFile(path)) ||
        (!m_bSearchSystemDirectory && root == "/" && IsSystemDirectory(path))) {
        return;
    }
    // The top-level folder is opened through the link if it is one.
    listRecursively(fd, path, true, found);
}

// Lists a folder's entries before the folder itself; links are left out. False when stopped
// or unreadable, and then the folder itself is not taken.
bool getFileList::listRecursively(int parentFd, const std::string& path, bool followLink,
                                  Found& found) {
    if (m_bStopSearch) {
        return false;
    }
    setCurrentPath(path);
    // The path always contains '/', so name is its last component, opened relative to parentFd.
    const char* name = path.c_str() + path.rfind('/') + 1;
    // Below the top level, O_NOFOLLOW makes the open fail if the folder was replaced by a link
    // after it was stated.
    Folder folder(::openat(parentFd, name, followLink ? kOpenFolder : kOpenFolder | O_NOFOLLOW));
    if (!folder.isOpen()) {
        logListingFailure(path);
        return false;
    }
    while (const dirent* entry = folder.next()) {
        const std::string child = join(path, entry->d_name);
        struct stat info {};
        if (::fstatat(folder.fd(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            S_ISLNK(info.st_mode)) {
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            consider(child, false, info, found);
        } else if (!m_bSearchHiddenFile && entry->d_name[0] == '.') {
            // Everything below a hidden folder is hidden and would be passed over.
            continue;
        } else if (listRecursively(folder.fd(), child, false, found)) {
            consider(child, true, info, found);
        }
    }
    return true;
}

void getFileList::consider(const std::string& path, bool isDirectory, const struct stat& info,
                           Found& found) {
    // Checks the whole path again, which catches hidden files as well as hidden components above
    // them.
    if (m_bStopSearch || (!m_bSearchHiddenFile && IsHiddenFile(path))) {
        return;
    }
    // Anything inside a bundle is left to the bundle comparison; a folder outside a bundle is
    // dropped.
    if (getAppDirectory(path, found.bundles, m_limit) || isDirectory) {
        return;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // The limit is exclusive: with a limit of 0, an empty file is not taken.
    if (size <= m_limit) {
        return;
    }
    Log::debug("file:%s filesize:%llu", path.c_str(), static_cast<unsigned long long>(size));
    auto item = std::make_shared<fileAttrbItem>();
    item->filePathName = path;
    item->fileName = path.substr(path.rfind('/') + 1);
    item->fileSize = size;
    item->ModificationDate = modificationDate(info);
    found.files.push_back(std::move(item));
}
