#pragma once

#include "duplicates/CandidateFile.h"
#include "duplicates/DuplicateAppFinder.h"
#include "duplicates/DuplicateDigester.h"
#include "duplicates/DuplicateFileWalker.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

// The duplicate search below one folder: the walk, then identical bundles, then identical
// files. Groups come out in the order of their references (each group's earliest file in
// walk order), the matches in walk order first and the reference last. Files are indexed by
// size, so only equal sizes are ever compared, and size classes are digested on every core;
// that changes neither the groups nor their order.
// Runs on one worker thread until its stop token asks it to end; progress and the current
// path are safe from any thread.
class DuplicateFinder {
public:
    void setSearchOption(bool searchHiddenFile, bool searchSystemDirectory, bool searchAppFolders);
    void searchDuplicateFileAtPath(const std::string& path, std::uint64_t limittedSize,
                                   std::stop_token stop = {});

    // 0..100: the mean of the bundle phase's and the file phase's progress.
    std::uint64_t getProgress() const;
    std::string getCurrentSearchPath() const;
    // Folders the search could not read, so their files were not compared.
    std::uint64_t unreadFolders() const { return m_unreadFolders; }

    void getAllDuplicateFile(FileItems& out) const;
    void getAllAppDuplicateDir(std::vector<DuplicateAppFinder::Group>& out) const;

private:
    bool searchFiles();
    // Digests the first kilobyte of each listed record, a folder at a time on every core,
    // opening each file relative to its folder.
    void digestHeads(const std::vector<std::size_t>& records);
    // Runs the grouping passes of one size class; answers its groups with their references'
    // walk positions.
    void searchSizeClass(const std::vector<std::size_t>& members, DuplicateDigester& digests,
                         std::vector<std::pair<std::size_t, FileItems>>& groups);
    void setCurrentSearchPath(const std::string& path);

    std::string m_path;
    FileItems m_allFileArray;
    std::vector<DuplicateAppFinder::Group> m_allAppArray;
    FileItems m_newFileArray;
    std::uint64_t m_allFileCount = 0;
    std::atomic<std::uint64_t> m_examined{0};
    std::atomic<std::uint64_t> m_iProgress{0};
    std::atomic<std::uint64_t> m_iAppProgress{0};
    std::uint64_t m_limittedSize = 0;
    std::vector<std::string> DirectoryArray;
    std::stop_token m_stop;
    std::atomic<std::uint64_t> m_unreadFolders{0};
    bool m_bSearchHiddenFile = true;
    bool m_bSearchSystemDirectory = true;
    bool m_bSearchAppFolders = true;

    mutable std::mutex m_mutex; // guards the two helpers below and the current path
    std::shared_ptr<DuplicateFileWalker> m_fileList;
    std::shared_ptr<DuplicateAppFinder> m_findDuplicateApp;
    std::string m_CurrentSearchPath;
};
