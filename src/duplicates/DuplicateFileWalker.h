#pragma once

#include "duplicates/AppDataFolders.h"
#include "duplicates/CandidateFile.h"

#include <atomic>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

// Walks the folder chosen for a duplicate search: every regular file larger than the limit
// becomes a candidate record, in walk order; files inside application bundles instead record
// their outermost bundle. A symbolic link is never taken or followed, a mount point (a bind
// mount of the same device too) never entered or taken, and a file with several names is
// taken once, under the first name met. Unless asked for, the folders where applications keep
// their data (AppDataFolders) are left out with what they hold. Runs on the search thread;
// currentPath() may be called from any thread.
class DuplicateFileWalker {
public:
    // Appends the candidates and the bundle paths; false (nothing appended) when the root
    // cannot be listed or the walk was stopped. The limit is exclusive: 0 takes every
    // non-empty file.
    bool getListAtPath(const std::string& path, FileItems& fileArray,
                       std::vector<std::string>& directoryArray, std::uint64_t limittedSize,
                       std::stop_token stop = {});
    // The folder being listed, for display.
    std::string currentPath() const;
    // Folders of the last walk that could not be opened or read to their end: their files
    // were not compared.
    std::uint64_t unreadFolders() const { return m_unread; }

    void setM_bSearchHiddenFile(bool search) { m_bSearchHiddenFile = search; }
    void setM_bSearchSystemDirectory(bool search) { m_bSearchSystemDirectory = search; }
    void setM_bSearchAppFolders(bool search) { m_bSearchAppFolders = search; }

    // Any component of the path starts with ".".
    static bool IsHiddenFile(std::string_view path);
    // The first component below "/" is one of the system's own folders: proc, sys, dev, run,
    // boot, etc, usr, var, bin, sbin, lib*, snap or tmp, or (in any letter case) Library,
    // Developer, System or Volumes.
    static bool IsSystemDirectory(std::string_view path);
    // The outermost bundle on the path, or an empty string: the prefix ending with the first
    // component whose extension is "app" in any letter case.
    static std::string bundleOf(std::string_view path);
    // True when the item lies in a bundle; records the bundle (once) when the item itself is
    // larger than the limit.
    bool getAppDirectory(const std::string& path, std::vector<std::string>& outArray,
                         std::uint64_t limitSize);
    // Lists every regular file below a bundle into the record, with the total size and the
    // bundle's identity. False when the bundle cannot be listed or holds anything else than
    // files and folders (a link, a mount point): such a bundle is not compared.
    static bool getAllFilePathName(const std::string& bundle, CandidateApp& item);

private:
    // What the walk found below one entry of the root.
    struct Found {
        FileItems files;
        std::vector<std::string> bundles;
        bool severalNames = false; // a file has hard links
    };
    // An open folder of the walk and its attributes.
    struct Folder {
        int fd;
        const struct statx& info;
    };
    struct Entry {
        std::string name;
        unsigned char type;
    };

    void listTopLevel(const std::string& root, const Folder& folder, FileItems& files,
                      std::vector<std::string>& bundles);
    void listTopLevelEntry(const std::string& root, const Folder& folder, const Entry& entry,
                           Found& found);
    bool listRecursively(const Folder& parent, const std::string& path, const struct statx& info,
                         Found& found);
    void consider(const std::string& path, const struct statx& info, const Folder& folder,
                  Found& found);
    // A folder the options leave out, as a whole.
    bool skipsFolder(const std::string& path) const;
    void setCurrentPath(const std::string& path);
    void noteUnread(const std::string& path);

    std::stop_token m_stop;
    bool m_bSearchHiddenFile = false;
    bool m_bSearchSystemDirectory = false;
    bool m_bSearchAppFolders = true;
    AppDataFolders m_appFolders{{}}; // of the walk in progress
    mutable std::mutex m_pathMutex;
    std::string m_CurrentPath;
    std::uint64_t m_limit = 0;  // of the walk in progress
    bool m_rootIsSlash = false; // of the walk in progress
    std::uint64_t m_unread = 0; // of the walk in progress
};
