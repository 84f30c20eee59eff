/*
 * Groups application bundles whose contents are identical. FindAppInArray lists each bundle
 * through DuplicateFileWalker. It then repeatedly takes the first remaining bundle as the
 * reference, compares it through CompareDir with every later bundle of equal total size, and
 * removes the matches from the pool, so a bundle joins at most one group. CompareDir digests every
 * file's head in both bundles and pairs files one to one, reading whole contents only where size
 * and head agree. The reference path is shared with other threads under m_mutex, and the progress
 * through an atomic.
 */
#include "duplicates/DuplicateAppFinder.h"

#include "duplicates/DuplicateDigester.h"
#include "duplicates/DuplicateFileWalker.h"

#include <algorithm>

// Returns a copy taken under the lock, because the search thread may rewrite the string meanwhile.
std::string DuplicateAppFinder::currentSearchFile() const {
    std::lock_guard lock(m_mutex);
    return m_CurrentSearchFile;
}

void DuplicateAppFinder::setCurrentSearchFile(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_CurrentSearchFile = path;
}

bool DuplicateAppFinder::InitInputAppDirectory(const std::vector<std::string>& paths) {
    for (const auto& path : paths) {
        auto item = std::make_shared<CandidateApp>();
        item->DirectoryPathName = path;
        // For a path without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole path
        // is kept.
        item->DirectoryName = path.substr(path.rfind('/') + 1);
        // A bundle that cannot be listed is dropped here and never compared.
        if (DuplicateFileWalker::getAllFilePathName(path, *item)) {
            m_AllAppItem.push_back(std::move(item));
        }
    }
    return true;
}

bool DuplicateAppFinder::FindAppInArray(const std::vector<std::string>& paths,
                                        std::vector<Group>& outArray, const std::stop_token& stop) {
    InitInputAppDirectory(paths);
    m_AppCount = paths.size();
    // The stop request is checked once per reference, so a comparison already in progress runs to
    // its end.
    while (!m_AllAppItem.empty() && !stop.stop_requested()) {
        const auto reference = m_AllAppItem.front();
        setCurrentSearchFile(reference->DirectoryPathName);
        // Removed before the inner loop, so the reference is never compared with itself.
        m_AllAppItem.erase(m_AllAppItem.begin());
        Group group;
        for (const auto& other : m_AllAppItem) {
            if (other->DirectorySize == reference->DirectorySize &&
                CompareDir(*reference, *other)) {
                group.push_back(other);
            }
        }
        if (!group.empty()) {
            // Matched bundles leave the pool, so none of them is taken as a reference later.
            std::erase_if(m_AllAppItem, [&](const auto& item) {
                return std::find(group.begin(), group.end(), item) != group.end();
            });
            group.push_back(reference);
            outArray.push_back(std::move(group));
        }
        // Counted against the paths given: with 10 paths and 4 bundles left, this gives 6 * 100 /
        // 10 = 60.
        m_Progress =
            static_cast<std::uint32_t>((m_AppCount - m_AllAppItem.size()) * 100 / m_AppCount);
    }
    setCurrentSearchFile({});
    return true;
}

bool DuplicateAppFinder::CompareDir(CandidateApp& reference, CandidateApp& other) {
    if (reference.AllFileInDirectory.size() != other.AllFileInDirectory.size()) {
        return false;
    }
    // A fresh digester per comparison; every file's head is digested again, even when an earlier
    // comparison already set it.
    DuplicateDigester digests;
    for (auto* bundle : {&reference, &other}) {
        for (const auto& file : bundle->AllFileInDirectory) {
            digests.getMD5_1K(*file);
        }
    }
    // Pairing is one to one: a matched file leaves this copy, so two equal files of the reference
    // cannot both pair with one file of the other bundle.
    FileItems unpaired = other.AllFileInDirectory;
    for (const auto& file : reference.AllFileInDirectory) {
        const auto partner = std::find_if(unpaired.begin(), unpaired.end(), [&](const auto& y) {
            if (y->md5_1k != file->md5_1k || y->fileSize != file->fileSize) {
                return false;
            }
            // Whole digests are read only when size and head agree; 0 counts as not yet computed.
            if (file->md5 == 0) {
                digests.getMD5(*file);
            }
            if (y->md5 == 0) {
                digests.getMD5(*y);
            }
            return y->md5 == file->md5;
        });
        if (partner == unpaired.end()) {
            return false;
        }
        unpaired.erase(partner);
    }
    return true;
}
