#pragma once

#include "duplicates/fileAttrbItem.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

// Walks the folder chosen for a duplicate search: every regular file larger than the limit
// becomes a candidate record, in walk order; files inside application bundles instead record
// their outermost bundle. Symbolic links are followed only directly below the root. Runs on
// the search thread; stopSearch() and currentPath() may be called from any thread.
class getFileList {
public:
    // Appends the candidates and the bundle paths; false (nothing appended) when the root
    // cannot be listed. The limit is exclusive: 0 takes every non-empty file.
    bool getListAtPath(const std::string& path, FileItems& fileArray,
                       std::vector<std::string>& directoryArray, std::uint64_t limittedSize);
    void stopSearch() { m_bStopSearch = true; }
    // The folder being listed, for display.
    std::string currentPath() const;

    void setM_bSearchHiddenFile(bool search) { m_bSearchHiddenFile = search; }
    void setM_bSearchSystemDirectory(bool search) { m_bSearchSystemDirectory = search; }

    // Any component of the path starts with ".".
    static bool IsHiddenFile(std::string_view path);
    // The first component below "/" is Library, Developer, System, Volumes, bin or sbin, in
    // any letter case.
    static bool IsSystemDirectory(std::string_view path);
    // The outermost bundle on the path, or an empty string: the prefix ending with the first
    // component whose extension is "app" in any letter case.
    static std::string bundleOf(std::string_view path);
    // True when the item lies in a bundle; records the bundle (once) when the item itself is
    // larger than the limit.
    bool getAppDirectory(const std::string& path, std::vector<std::string>& outArray,
                         std::uint64_t limitSize);
    // Lists every non-folder entry below a bundle into the record, with the total size.
    static bool getAllFilePathName(const std::string& bundle, AppAttrbItem& item);

private:
    // What the walk found below one entry of the root.
    struct Found {
        FileItems files;
        std::vector<std::string> bundles;
    };

    void listTopLevel(const std::string& root, int fd, FileItems& files,
                      std::vector<std::string>& bundles);
    void listTopLevelEntry(const std::string& root, int fd, const std::string& name, Found& found);
    bool listRecursively(int parentFd, const std::string& path, bool followLink, Found& found);
    void consider(const std::string& path, bool isDirectory, const struct stat& info, Found& found);
    void setCurrentPath(const std::string& path);

    std::atomic<bool> m_bStopSearch{false};
    bool m_bSearchHiddenFile = false;
    bool m_bSearchSystemDirectory = false;
    mutable std::mutex m_pathMutex;
    std::string m_CurrentPath;
    std::uint64_t m_limit = 0; // of the walk in progress
};
