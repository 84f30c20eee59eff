/*
 * Wraps a single DuplicateFinder run and turns its results into a TreeNode tree. beginSearchAtPath
 * creates the finder once and runs the whole search on the calling thread. Meanwhile the mutex
 * lets other threads poll progress, the current file and unread folders. getDuplicateFiles then
 * builds a Root whose children are bundle groups followed by file groups. Each group holds one
 * leaf per copy, carrying what the search found about it for the removal checks.
 */
#include "duplicates/DuplicateSearch.h"

#include "common/Log.h"
#include "duplicates/DuplicateFinder.h"
#include "duplicates/DuplicateNodeData.h"

DuplicateSearch::DuplicateSearch() = default;
DuplicateSearch::~DuplicateSearch() = default;

namespace {

// Returns the text after the last dot: "a.tar.gz" gives "gz". No dot, or only a leading one as in
// ".profile", gives an empty string.
std::string extensionOf(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : fileName.substr(dot + 1);
}

// Each node is created detached, with no parent and no children; insertChild attaches it.
TreeNode::Ptr makeNode(std::unique_ptr<DuplicateNodeData> data) {
    return std::make_shared<SimpleTreeNode>(std::move(data), nullptr, std::vector<TreeNode::Ptr>{});
}

TreeNode::Ptr bundleGroup(const DuplicateAppFinder::Group& bundles) {
    // The group is named after its last bundle, and both its extension and its icon are the fixed
    // "APP".
    auto data = DuplicateNodeData::groupDataWithName(bundles.back()->DirectoryName);
    data->extendName = "APP";
    data->iconRep = "APP";
    auto group = makeNode(std::move(data));
    std::uint64_t total = 0;
    for (const auto& bundle : bundles) {
        auto leaf = DuplicateNodeData::leafDataWithName(bundle->DirectoryPathName);
        leaf->iconRep = bundle->DirectoryPathName;
        leaf->fileSize = bundle->DirectorySize;
        // A bundle gets no size or time, which is how DuplicateRemoval tells it apart from a file
        // and measures it again instead.
        leaf->found.parent = bundle->folder;
        leaf->found.item = bundle->identity;
        total += bundle->DirectorySize;
        group->insertChild(makeNode(std::move(leaf)), group->numberOfChildren());
    }
    // The group's size is the sum of its copies: three bundles of 40 MB give 120 MB.
    static_cast<DuplicateNodeData&>(group->nodeData()).fileSize = total;
    return group;
}

TreeNode::Ptr fileGroup(const FileItems& records) {
    const CandidateFile& first = *records.front();
    auto data = DuplicateNodeData::groupDataWithName(first.fileName);
    data->extendName = extensionOf(first.fileName);
    data->iconRep = data->extendName;
    auto group = makeNode(std::move(data));
    std::uint64_t total = 0;
    // Visits records 1 to n-1 first, then record 0. With n = 3, i = 1, 2, 3 picks records 1, 2, 0.
    for (std::size_t i = 1; i <= records.size(); ++i) {
        const CandidateFile& record = *records[i % records.size()]; // r2..rn, then r1
        auto leaf = DuplicateNodeData::leafDataWithName(record.filePathName);
        leaf->iconRep = record.filePathName;
        leaf->fileSize = record.fileSize;
        leaf->ModificationDate = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            record.ModificationDate);
        // The walk never crosses a mount: the folder is on the file's device and mount.
        const FileIdentity folder{record.identity.device, record.folderInode,
                                  record.identity.mountId};
        // The modification time is stored as the raw tick count of the record's own time_point.
        leaf->found = {folder, record.identity, record.fileSize,
                       record.ModificationDate.time_since_epoch().count()};
        total += record.fileSize;
        group->insertChild(makeNode(std::move(leaf)), group->numberOfChildren());
    }
    static_cast<DuplicateNodeData&>(group->nodeData()).fileSize = total;
    return group;
}

} // namespace

void DuplicateSearch::setSearchOption(const _SEARCH_OPTION& option) {
    m_option = option;
}

void DuplicateSearch::beginSearchAtPath(const std::string& path, std::uint64_t limitSize,
                                        std::stop_token stop) {
    std::shared_ptr<DuplicateFinder> search;
    {
        std::lock_guard lock(m_mutex);
        // Only the first call creates a finder; any later call logs and returns, so each search
        // needs a new DuplicateSearch.
        if (!m_started) {
            m_started = true;
            m_CurrentSearchPath = path;
            search = std::make_shared<DuplicateFinder>();
            m_findDuplicate = search;
        }
    }
    // Log sinks may call back into this object: never write a line while holding its lock.
    if (!search) {
        Log::write("error need reinit");
        return;
    }
    Log::write(" -INFO:search Path:%s  limitedsize:%llu", path.c_str(),
               static_cast<unsigned long long>(limitSize));
    search->setSearchOption(m_option.searchHiddenFile != 0, m_option.searchSystemDirectory != 0,
                            m_option.searchAppFolders != 0);
    // Blocks until the search ends or a stop is requested. The lock is not held meanwhile, so the
    // polling getters keep answering.
    search->searchDuplicateFileAtPath(path, limitSize, std::move(stop));
}

std::uint64_t DuplicateSearch::unreadFolders() const {
    std::lock_guard lock(m_mutex);
    return m_findDuplicate ? m_findDuplicate->unreadFolders() : 0;
}

std::uint64_t DuplicateSearch::getProgress() const {
    std::lock_guard lock(m_mutex);
    return m_findDuplicate ? m_findDuplicate->getProgress() : 0;
}

std::string DuplicateSearch::getCurrentSearchFile() {
    std::lock_guard lock(m_mutex);
    if (m_findDuplicate) {
        // An empty answer keeps the last non-empty path, so the shown path does not go blank
        // between phases.
        if (std::string current = m_findDuplicate->getCurrentSearchPath(); !current.empty()) {
            m_CurrentSearchPath = std::move(current);
        }
    }
    return m_CurrentSearchPath;
}

bool DuplicateSearch::getDuplicateFiles(TreeNode::Ptr& root) {
    std::lock_guard lock(m_mutex);
    if (!m_findDuplicate) {
        return false;
    }
    FileItems files;
    std::vector<DuplicateAppFinder::Group> bundles;
    m_findDuplicate->getAllDuplicateFile(files);
    m_findDuplicate->getAllAppDuplicateDir(bundles);
    // When there are no groups of either kind, this returns false and leaves root untouched.
    if (files.empty() && bundles.empty()) {
        return false;
    }
    // Each successful call appends these results to the stored arrays again.
    m_findArray.insert(m_findArray.end(), files.begin(), files.end());
    m_findAppArray.insert(m_findAppArray.end(), bundles.begin(), bundles.end());

    root = makeNode(DuplicateNodeData::groupDataWithName("Root"));
    // Bundle groups come first, in the finder's order, then the file groups.
    for (const auto& group : bundles) {
        root->insertChild(bundleGroup(group), root->numberOfChildren());
    }
    // A stored group is contiguous and its copies share one whole-content digest.
    for (std::size_t start = 0; start < files.size();) {
        // Example: digests X X Y Y Y give the groups [0, 2) and [2, 5).
        std::size_t end = start + 1;
        while (end < files.size() && files[end]->md5 == files[start]->md5) {
            ++end;
        }
        root->insertChild(fileGroup(FileItems(files.begin() + static_cast<std::ptrdiff_t>(start),
                                              files.begin() + static_cast<std::ptrdiff_t>(end))),
                          root->numberOfChildren());
        start = end;
    }
    return true;
}
