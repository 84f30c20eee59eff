/*
 * Runs a duplicate search in phases on the calling thread. getFileList walks the folder into file
 * records and bundle paths, then FindAppInArray compares the bundles. Files are then grouped by
 * size, digested on their first kilobyte and compared class by class on several threads. The live
 * phase object is held under m_mutex, so stopSearch, getCurrentSearchPath and getProgress can
 * reach it from other threads, and m_Stop ends every loop. Groups land in m_newFileArray in walk
 * order of each group's first file.
 */
#include "duplicates/duplicateFind.h"

#include "common/Log.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

void duplicateFind::setSearchOption(bool searchHiddenFile, bool searchSystemDirectory) {
    m_bSearchHiddenFile = searchHiddenFile;
    m_bSearchSystemDirectory = searchSystemDirectory;
}

void duplicateFind::setCurrentSearchPath(const std::string& path) {
    // Locked because size-class workers on several threads set the path at the same time.
    std::lock_guard lock(m_mutex);
    m_CurrentSearchPath = path;
}

std::string duplicateFind::getCurrentSearchPath() const {
    std::lock_guard lock(m_mutex);
    // Prefers the live walker's folder, then the bundle comparer's file, then the last reference
    // file set by searchSizeClass.
    if (m_fileList) {
        return m_fileList->currentPath();
    }
    if (m_findDuplicateApp) {
        return m_findDuplicateApp->currentSearchFile();
    }
    return m_CurrentSearchPath;
}

std::uint64_t duplicateFind::getProgress() const {
    std::uint64_t appProgress = m_iAppProgress;
    {
        std::lock_guard lock(m_mutex);
        if (m_findDuplicateApp) {
            appProgress = m_findDuplicateApp->progress();
        }
    }
    // Averages the bundle half and the file half: bundle 100 and files 40 give 70.
    return (appProgress + m_iProgress) / 2;
}

void duplicateFind::stopSearch() {
    std::lock_guard lock(m_mutex);
    if (m_fileList) {
        m_fileList->stopSearch();
    }
    if (m_findDuplicateApp) {
        m_findDuplicateApp->stop();
    }
    m_Stop = true;
}

void duplicateFind::getAllDuplicateFile(FileItems& out) const {
    // Appends without clearing out, so calling this twice repeats the entries.
    out.insert(out.end(), m_newFileArray.begin(), m_newFileArray.end());
}

void duplicateFind::getAllAppDuplicateDir(std::vector<FindDuplicateApp::Group>& out) const {
    out.insert(out.end(), m_allAppArray.begin(), m_allAppArray.end());
}

void duplicateFind::searchDuplicateFileAtPath(const std::string& path, std::uint64_t limittedSize) {
    struct stat info {};
    // stat follows links, so a link to a folder is accepted; anything else returns without a log
    // entry.
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return;
    }
    m_path = path;
    m_limittedSize = limittedSize;
    auto walker = std::make_shared<getFileList>();
    walker->setM_bSearchHiddenFile(m_bSearchHiddenFile);
    walker->setM_bSearchSystemDirectory(m_bSearchSystemDirectory);
    {
        std::lock_guard lock(m_mutex);
        // Published under the lock so stopSearch can reach the walker while getListAtPath runs.
        m_fileList = walker;
    }
    const bool walked =
        !m_Stop && walker->getListAtPath(path, m_allFileArray, DirectoryArray, limittedSize);
    if (!m_Stop && !DirectoryArray.empty()) {
        auto comparer = std::make_shared<FindDuplicateApp>();
        {
            // Swapped in one locked step, so a reader sees either the walker or the comparer.
            std::lock_guard lock(m_mutex);
            m_fileList.reset();
            m_findDuplicateApp = comparer;
        }
        comparer->FindAppInArray(DirectoryArray, m_allAppArray);
    }
    {
        std::lock_guard lock(m_mutex);
        m_fileList.reset();
        m_findDuplicateApp.reset();
    }
    // Set whether or not bundles were compared, so the bundle half of progress reads full for the
    // rest of the search.
    m_iAppProgress = 100;
    bool result = walked;
    if (walked && !m_Stop) {
        // An empty walk counts as a failure. searchFiles therefore runs only with at least one
        // file, which keeps m_allFileCount above zero for its divisions.
        result = !m_allFileArray.empty() && searchFiles();
    }
    Log::write("findDuplicate result:%d", result ? 1 : 0);
}

bool duplicateFind::searchFiles() {
    m_allFileCount = m_allFileArray.size();
    // Size classes in walk order; a file alone in its class has nothing to be compared with.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> bySize;
    for (std::size_t index = 0; index < m_allFileArray.size(); ++index) {
        // Index lists fill in ascending walk order, so each class's front is its earliest file.
        bySize[m_allFileArray[index]->fileSize].push_back(index);
    }
    std::vector<const std::vector<std::size_t>*> classes;
    for (const auto& [size, members] : bySize) {
        if (members.size() > 1) {
            classes.push_back(&members);
        } else {
            // Lone files count as examined at once: 10 files with 4 alone in their size start
            // progress at 40.
            m_examined += 1;
        }
    }
    // Classes are taken in order of their earliest file. The pointers into bySize stay valid
    // because the map is not changed after this point.
    std::sort(classes.begin(), classes.end(),
              [](const auto* a, const auto* b) { return a->front() < b->front(); });
    m_iProgress = m_examined * 100 / m_allFileCount;
    // Every file that shares its size is compared by its first kilobyte: digest those first,
    // in walk order, where files of one folder lie together.
    std::vector<std::size_t> shared;
    for (const auto* members : classes) {
        shared.insert(shared.end(), members->begin(), members->end());
    }
    // Sorting the merged indices puts them back in walk order across classes for digestHeads.
    std::sort(shared.begin(), shared.end());
    digestHeads(shared);

    std::atomic<std::size_t> next{0};
    std::mutex groupsMutex;
    std::vector<std::pair<std::size_t, FileItems>> groups;
    auto work = [&] {
        algorithm digests;
        std::vector<std::pair<std::size_t, FileItems>> found;
        // Each worker claims the next class through the atomic counter and keeps its own digest
        // object and result list. It merges that list into groups under groupsMutex only once, at
        // the end.
        for (std::size_t i; !m_Stop && (i = next++) < classes.size();) {
            searchSizeClass(*classes[i], digests, found);
        }
        std::lock_guard lock(groupsMutex);
        std::move(found.begin(), found.end(), std::back_inserter(groups));
    };
    // The caller plus up to 7 helpers makes 8 threads at most. A hardware_concurrency of 0 or 1,
    // or a single class, leaves the caller working alone.
    const unsigned helpers = std::min<unsigned>(std::thread::hardware_concurrency(), 8);
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < helpers && classes.size() > 1; ++i) {
        threads.emplace_back(work);
    }
    work();
    for (auto& thread : threads) {
        thread.join();
    }
    // Each group carries its reference's walk index, so this sort undoes the interleaving between
    // threads.
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [reference, members] : groups) {
        m_newFileArray.insert(m_newFileArray.end(), members.begin(), members.end());
    }
    return true;
}

void duplicateFind::digestHeads(const std::vector<std::size_t>& records) {
    // Records are claimed 512 at a time: 1200 records make chunks 0–511, 512–1023 and 1024–1199.
    constexpr std::size_t kChunk = 512;
    std::atomic<std::size_t> nextChunk{0};
    auto work = [&] {
        algorithm digests;
        std::string folderPath;
        int folderFd = -1;
        for (std::size_t chunk; !m_Stop && (chunk = nextChunk++) * kChunk < records.size();) {
            const std::size_t end = std::min(records.size(), (chunk + 1) * kChunk);
            for (std::size_t i = chunk * kChunk; i < end; ++i) {
                fileAttrbItem& item = *m_allFileArray[records[i]];
                const std::size_t slash = item.filePathName.rfind('/');
                // "/a" gives the folder "/" and "/x/y" gives "/x".
                const std::string folder = item.filePathName.substr(0, slash == 0 ? 1 : slash);
                // Files of one folder are consecutive in walk order, so a worker reuses its
                // descriptor and reopens only when the folder changes.
                if (folder != folderPath) {
                    if (folderFd >= 0) {
                        ::close(folderFd);
                    }
                    folderPath = folder;
                    folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
                }
                // When the folder cannot be opened, the digest falls back to the full path.
                if (folderFd >= 0) {
                    digests.getMD5_1KIn(folderFd, item);
                } else {
                    digests.getMD5_1K(item);
                }
            }
        }
        if (folderFd >= 0) {
            ::close(folderFd);
        }
    };
    // Exactly two workers run: the caller and one helper.
    std::thread helper(work);
    work();
    helper.join();
}

void duplicateFind::searchSizeClass(const std::vector<std::size_t>& members, algorithm& digests,
                                    std::vector<std::pair<std::size_t, FileItems>>& groups) {
    FileItems remaining;
    for (const std::size_t index : members) {
        remaining.push_back(m_allFileArray[index]);
    }
    std::vector<std::size_t> positions = members;
    while (!remaining.empty() && !m_Stop) {
        // The front is the earliest remaining file and is compared with all later ones. Its walk
        // index travels with it in the parallel positions vector.
        const auto reference = remaining.front();
        const std::size_t position = positions.front();
        remaining.erase(remaining.begin());
        positions.erase(positions.begin());
        setCurrentSearchPath(reference->filePathName);
        FileItems group = digests.getDuplicateFile(reference, remaining);
        std::uint64_t examined = 1;
        if (!group.empty()) {
            // Walks backwards so that erasing keeps the lower indices valid. Matched files leave
            // remaining and never become references themselves.
            for (std::size_t i = remaining.size(); i-- > 0;) {
                if (std::find(group.begin(), group.end(), remaining[i]) != group.end()) {
                    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
                    positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(i));
                    ++examined;
                }
            }
            groups.emplace_back(position, std::move(group));
        }
        // examined counts the reference plus its matches.
        m_iProgress = (m_examined += examined) * 100 / m_allFileCount;
    }
}
