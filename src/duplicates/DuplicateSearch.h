#pragma once

#include "duplicates/CandidateFile.h"
#include "duplicates/DuplicateAppFinder.h"
#include "duplicates/TreeNode.h"

#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

class DuplicateFinder;

// The search options: search hidden files, search system folders, search the folders where
// applications keep their data.
struct _SEARCH_OPTION { // NOLINT(bugprone-reserved-identifier): the name callers know
    unsigned char searchHiddenFile = 1;
    unsigned char searchSystemDirectory = 1;
    unsigned char searchAppFolders = 1;
};

// One duplicate search as the screen and the command-line tool run it: started once on a
// worker thread, polled from another, then asked for its result tree.
class DuplicateSearch {
public:
    DuplicateSearch();
    ~DuplicateSearch();

    void setSearchOption(const _SEARCH_OPTION& option);
    // Runs the whole search on the calling thread until stop asks it to end; a search stopped
    // early, or before it starts, finds nothing. A second call logs and does nothing.
    void beginSearchAtPath(const std::string& path, std::uint64_t limitSize,
                           std::stop_token stop = {});
    std::uint64_t getProgress() const;
    // The path being worked on, or the last one known; never blanks out once set.
    std::string getCurrentSearchFile();
    // Folders the search could not read, so their files were not compared.
    std::uint64_t unreadFolders() const;

    // The result: a root "Root" with bundle groups first, then file groups, in the order
    // found. Each file group's copies come as r2..rn, r1 of its stored group (r1 being the
    // reference) under a group named after r1. False when nothing was found.
    bool getDuplicateFiles(TreeNode::Ptr& root);

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<DuplicateFinder> m_findDuplicate;
    FileItems m_findArray;
    std::vector<DuplicateAppFinder::Group> m_findAppArray;
    std::string m_CurrentSearchPath;
    _SEARCH_OPTION m_option;
    bool m_started = false;
};
