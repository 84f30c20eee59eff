/*
 * Runs one duplicate search in three phases: a walk that lists files and folders, a comparison of
 * the listed folders as bundles, then a file comparison that only ever compares files of equal
 * size. Files that share a size first have their first kilobyte digested in parallel, with a
 * cached folder handle per thread. Each size class is then grouped by a per-thread digester.
 * Groups from all threads are merged by their reference's walk position, so the output order does
 * not depend on thread scheduling. Progress and the current path live in atomics and behind a
 * mutex, so other threads can poll them while searchDuplicateFileAtPath runs.
 */
#include "duplicates/DuplicateFinder.h"

#include "common/Log.h"
#include "common/ParallelFor.h"
#include "platform/base/UniqueFd.h"

#include <algorithm>
#include <fcntl.h>
#include <iterator>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>

namespace {

// Digests first kilobytes, keeping the folder of the last file open: files of one folder
// come together, and each is then opened by its name alone.
class FolderHeads {
public:
    // Takes the folder from the path's last slash: "/a/b/c.txt" gives "/a/b", and "/c.txt" gives
    // "/" (the slash == 0 case). The folder is reopened only when it differs from the previous
    // call's. A failed open is remembered as well, so the remaining files of that folder go
    // through getMD5_1K by full path without retrying the open.
    void digest(CandidateFile& item) {
        const std::size_t slash = item.filePathName.rfind('/');
        const std::string_view folder(item.filePathName.data(), slash == 0 ? 1 : slash);
        if (folder != m_folderPath) {
            m_folderPath = folder;
            m_folder.reset(::open(m_folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        }
        if (m_folder.valid()) {
            m_digests.getMD5_1KIn(m_folder.get(), item);
        } else {
            m_digests.getMD5_1K(item);
        }
    }

private:
    // The digester and the folder handle are unsynchronised per-instance state, so one FolderHeads
    // serves one thread at a time.
    DuplicateDigester m_digests;
    std::string m_folderPath;
    UniqueFd m_folder;
};

} // namespace

// Only stored here; the flags reach the walker when searchDuplicateFileAtPath next creates one, so
// set them before that call.
void DuplicateFinder::setSearchOption(bool searchHiddenFile, bool searchSystemDirectory,
                                      bool searchAppFolders) {
    m_bSearchHiddenFile = searchHiddenFile;
    m_bSearchSystemDirectory = searchSystemDirectory;
    m_bSearchAppFolders = searchAppFolders;
}

void DuplicateFinder::setCurrentSearchPath(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_CurrentSearchPath = path;
}

// Answers from the most specific live source: the walker during the walk, then the bundle finder
// during its phase, otherwise the last reference path set by the file phase.
std::string DuplicateFinder::getCurrentSearchPath() const {
    std::lock_guard lock(m_mutex);
    if (m_fileList) {
        return m_fileList->currentPath();
    }
    if (m_findDuplicateApp) {
        return m_findDuplicateApp->currentSearchFile();
    }
    return m_CurrentSearchPath;
}

// Example: with the bundle phase done (100) and the file phase at 40, this reports 70. A live
// bundle finder's own progress overrides the stored value, which becomes 100 once that phase ends
// or is skipped.
std::uint64_t DuplicateFinder::getProgress() const {
    std::uint64_t appProgress = m_iAppProgress;
    {
        std::lock_guard lock(m_mutex);
        if (m_findDuplicateApp) {
            appProgress = m_findDuplicateApp->progress();
        }
    }
    return (appProgress + m_iProgress) / 2;
}

void DuplicateFinder::getAllDuplicateFile(FileItems& out) const {
    out.insert(out.end(), m_newFileArray.begin(), m_newFileArray.end());
}

void DuplicateFinder::getAllAppDuplicateDir(std::vector<DuplicateAppFinder::Group>& out) const {
    out.insert(out.end(), m_allAppArray.begin(), m_allAppArray.end());
}

void DuplicateFinder::searchDuplicateFileAtPath(const std::string& path, std::uint64_t limittedSize,
                                                std::stop_token stop) {
    struct stat info {};
    // A path that cannot be stat'ed or is not a folder ends the search here, with nothing logged
    // and no member changed.
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return;
    }
    m_path = path;
    m_limittedSize = limittedSize;
    m_stop = std::move(stop);
    auto walker = std::make_shared<DuplicateFileWalker>();
    walker->setM_bSearchHiddenFile(m_bSearchHiddenFile);
    walker->setM_bSearchSystemDirectory(m_bSearchSystemDirectory);
    walker->setM_bSearchAppFolders(m_bSearchAppFolders);
    {
        std::lock_guard lock(m_mutex);
        m_fileList = walker;
    }
    const bool walked =
        !m_stop.stop_requested() &&
        walker->getListAtPath(path, m_allFileArray, DirectoryArray, limittedSize, m_stop);
    m_unreadFolders = walker->unreadFolders();
    // The bundle phase runs only if the walk listed folders. The walker is dropped and the bundle
    // finder published in one locked step, so a reader sees one or the other.
    if (!m_stop.stop_requested() && !DirectoryArray.empty()) {
        auto comparer = std::make_shared<DuplicateAppFinder>();
        {
            std::lock_guard lock(m_mutex);
            m_fileList.reset();
            m_findDuplicateApp = comparer;
        }
        comparer->FindAppInArray(DirectoryArray, m_allAppArray, m_stop);
    }
    {
        std::lock_guard lock(m_mutex);
        m_fileList.reset();
        m_findDuplicateApp.reset();
    }
    // Marked done even when the bundle phase was skipped or stopped, so from here on it counts as
    // its full half of getProgress.
    m_iAppProgress = 100;
    // After a stop, result is just the walk's outcome. An empty file list gives false without
    // running the file phase.
    bool result = walked;
    if (walked && !m_stop.stop_requested()) {
        result = !m_allFileArray.empty() && searchFiles();
    }
    Log::write("findDuplicate result:%d", result ? 1 : 0);
}

bool DuplicateFinder::searchFiles() {
    m_allFileCount = m_allFileArray.size();
    // Size classes in walk order; a file alone in its class has nothing to be compared with.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> bySize;
    // Indices are pushed in ascending walk order, so each class's front is its earliest file.
    for (std::size_t index = 0; index < m_allFileArray.size(); ++index) {
        bySize[m_allFileArray[index]->fileSize].push_back(index);
    }
    std::vector<const std::vector<std::size_t>*> classes;
    for (const auto& [size, members] : bySize) {
        if (members.size() > 1) {
            classes.push_back(&members);
        } else {
            m_examined += 1;
        }
    }
    // Orders the classes by their earliest file, that is, by walk order.
    std::sort(classes.begin(), classes.end(),
              [](const auto* a, const auto* b) { return a->front() < b->front(); });
    // The divisor is non-zero because the caller runs this only on a non-empty list. Example: 10
    // files with 4 unique sizes start progress at 40.
    m_iProgress = m_examined * 100 / m_allFileCount;
    // Every file that shares its size is compared by its first kilobyte: digest those first,
    // in walk order, where files of one folder lie together.
    std::vector<std::size_t> shared;
    for (const auto* members : classes) {
        shared.insert(shared.end(), members->begin(), members->end());
    }
    // Sorting the merged indices restores walk order across all classes before the head pass.
    std::sort(shared.begin(), shared.end());
    digestHeads(shared);

    // A digest object holds a large read buffer: one per thread, with the groups it found.
    struct Worker {
        DuplicateDigester digests;
        std::vector<std::pair<std::size_t, FileItems>> groups;
    };
    // Capped at 8 threads. Each thread slot has its own Worker, whose digester and group list are
    // reused for every class that slot handles.
    const ParallelFor::Options options{.maxThreads = std::min(ParallelFor::threadCount({}), 8U)};
    std::vector<Worker> workers(ParallelFor::threadCount(options));
    parallelFor(
        classes.size(),
        [&](std::size_t i, unsigned worker) {
            // A stop skips the remaining classes; groups found so far are still merged below.
            if (!m_stop.stop_requested()) {
                searchSizeClass(*classes[i], workers[worker].digests, workers[worker].groups);
            }
        },
        options);
    std::vector<std::pair<std::size_t, FileItems>> groups;
    for (auto& worker : workers) {
        std::move(worker.groups.begin(), worker.groups.end(), std::back_inserter(groups));
    }
    // Reference positions are distinct walk indices, so this sort gives one order whichever thread
    // found each group.
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [reference, members] : groups) {
        m_newFileArray.insert(m_newFileArray.end(), members.begin(), members.end());
    }
    // Returns true even when a stop cut the pass short.
    return true;
}

void DuplicateFinder::digestHeads(const std::vector<std::size_t>& records) {
    // Records are cut into chunks of 512 consecutive indices; for example, 1100 records give
    // 0-511, 512-1023 and 1024-1099. Each chunk runs on one thread, so a run of files from one
    // folder mostly reuses that thread's open folder handle.
    constexpr std::size_t kChunk = 512;
    // One reader per thread slot, so no folder handle is used by two threads at once.
    std::vector<FolderHeads> readers(ParallelFor::threadCount({}));
    parallelFor((records.size() + kChunk - 1) / kChunk, [&](std::size_t chunk, unsigned worker) {
        const std::size_t end = std::min(records.size(), (chunk + 1) * kChunk);
        for (std::size_t i = chunk * kChunk; i < end && !m_stop.stop_requested(); ++i) {
            readers[worker].digest(*m_allFileArray[records[i]]);
        }
    });
}

void DuplicateFinder::searchSizeClass(const std::vector<std::size_t>& members,
                                      DuplicateDigester& digests,
                                      std::vector<std::pair<std::size_t, FileItems>>& groups) {
    // remaining and positions stay parallel: remaining[i] is the file at walk index positions[i],
    // and every erase below is applied to both.
    FileItems remaining;
    for (const std::size_t index : members) {
        remaining.push_back(m_allFileArray[index]);
    }
    std::vector<std::size_t> positions = members;
    while (!remaining.empty() && !m_stop.stop_requested()) {
        // The front is the earliest unmatched file. It becomes the group's reference, and its
        // position becomes the group's sort key.
        const auto reference = remaining.front();
        const std::size_t position = positions.front();
        remaining.erase(remaining.begin());
        positions.erase(positions.begin());
        setCurrentSearchPath(reference->filePathName);
        // Only files that are still unmatched are offered, so a file joins at most one group
        // within its class.
        FileItems group = digests.getDuplicateFile(reference, remaining);
        std::uint64_t examined = 1;
        if (!group.empty()) {
            // Erased back to front so the indices still to visit stay valid. Example: in class A,
            // B, C where C matches A, reference A takes C (examined 2); then B is alone (examined
            // 1) and no group is recorded.
            for (std::size_t i = remaining.size(); i-- > 0;) {
                if (std::find(group.begin(), group.end(), remaining[i]) != group.end()) {
                    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
                    positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(i));
                    ++examined;
                }
            }
            groups.emplace_back(position, std::move(group));
        }
        // The atomic += returns the new running total across all workers, and the percentage is
        // computed from that total.
        m_iProgress = (m_examined += examined) * 100 / m_allFileCount;
    }
}
