#pragma once

#include "duplicates/CandidateFile.h"

#include <atomic>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

// Finds application bundles with identical contents: equal total size, equal number of
// files, and the files pairing up one to one by size and both digests (names play no part).
class DuplicateAppFinder {
public:
    using Group = std::vector<std::shared_ptr<CandidateApp>>;

    // Compares the bundles (walk order) and appends each group: matches in list order, then
    // the reference. False only without a list.
    bool FindAppInArray(const std::vector<std::string>& paths, std::vector<Group>& outArray,
                        const std::stop_token& stop = {});
    // Lists each bundle; bundles that cannot be listed are left out.
    bool InitInputAppDirectory(const std::vector<std::string>& paths);
    bool CompareDir(CandidateApp& reference, CandidateApp& other);

    std::uint32_t progress() const { return m_Progress; }
    std::string currentSearchFile() const;

private:
    void setCurrentSearchFile(const std::string& path);

    std::vector<std::shared_ptr<CandidateApp>> m_AllAppItem;
    std::atomic<std::uint32_t> m_Progress{0};
    std::uint64_t m_AppCount = 0;
    mutable std::mutex m_mutex;
    std::string m_CurrentSearchFile;
};
