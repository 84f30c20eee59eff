/*
 * Carries out a removal job. The constructor flattens the groups of the ticked leaves into one
 * array of copies, marking ticked copies Pending and their unticked siblings Outside. run then
 * visits the pending copies in tick order. Each copy is checked against the filesystem before it
 * goes. In a partly ticked group, a copy goes only while another copy that is Outside or already
 * Kept still checks out unchanged. States change as the job proceeds, so the outcome for one copy
 * can depend on those handled before it.
 */
#include "duplicates/DuplicateRemoval.h"

#include "common/PrivilegedRemoval.h"
#include "duplicates/DuplicateFileWalker.h"
#include "duplicates/DuplicateNodeData.h"
#include "duplicates/DuplicateTrees.h"
#include "duplicates/EntryStat.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unordered_set>

DuplicateRemoval::DuplicateRemoval(const std::vector<TreeNode::Ptr>& ticked,
                                   PrivilegedRemoval& rights)
    : m_rights(rights) {
    std::unordered_map<const TreeNode*, std::size_t> copyOf;
    std::unordered_set<std::string> listed;
    for (const TreeNode::Ptr& leaf : ticked) {
        const TreeNode* group = leaf->nodeParent();
        // Skips parentless leaves and any repeat of a path already listed, even one from another
        // group.
        if (group == nullptr || !listed.insert(DuplicateTrees::data(*leaf).name).second) {
            continue;
        }
        // A group is flattened once, on its first ticked leaf; its later leaves find their index
        // through copyOf.
        if (!copyOf.contains(leaf.get())) {
            addGroup(*group, copyOf);
        }
        const std::size_t index = copyOf.at(leaf.get());
        m_copies[index].state = State::Pending;
        m_order.push_back(index);
        m_leaves.push_back(leaf);
    }
    for (Group& group : m_groups) {
        // whole holds only when every copy of the group was ticked: 2 of 2 is whole, while with 2
        // of 3 the unticked copy must serve as the keeper.
        group.whole = std::all_of(m_copies.begin() + static_cast<std::ptrdiff_t>(group.begin),
                                  m_copies.begin() + static_cast<std::ptrdiff_t>(group.end),
                                  [](const Copy& copy) { return copy.state == State::Pending; });
    }
}

void DuplicateRemoval::addGroup(const TreeNode& group,
                                std::unordered_map<const TreeNode*, std::size_t>& copyOf) {
    const std::size_t number = m_groups.size();
    Group range{m_copies.size(), m_copies.size(), false};
    for (const TreeNode::Ptr& leaf : group.children()) {
        const DuplicateNodeData& data = DuplicateTrees::data(*leaf);
        copyOf[leaf.get()] = m_copies.size();
        m_copies.push_back({data.name, data.found, data.fileSize, number, State::Outside});
    }
    range.end = m_copies.size();
    m_groups.push_back(range);
}

void DuplicateRemoval::run(const std::stop_token& stop, const Report& report) {
    std::size_t index = 0;
    for (; index < m_order.size() && !stop.stop_requested(); ++index) {
        report(index, removeAt(index));
    }
    // A stop before the last copy marks the summary as stopped; copies not reached get no report.
    if (index < m_order.size()) {
        m_summary.setStopped();
    }
    // The authorization is released whether the job finished or was stopped.
    m_rights.freeAuthorization();
}

DuplicateRemoval::Outcome DuplicateRemoval::removeAt(std::size_t index) {
    Copy& copy = m_copies[m_order[index]];
    Outcome outcome;
    // Keepers are judged at this moment: a copy still Pending does not count, a Kept one does.
    // Example: A is unticked, B and C are ticked, and A has changed. B stays, then as a Kept
    // unchanged copy it lets C go.
    if (!unchanged(copy) || (!m_groups[copy.group].whole && !keeperStays(m_order[index]))) {
        outcome.reason = kChanged;
    } else {
        const RemovalResult result = m_rights.removePath(copy.path, copy.found);
        outcome.removed = result.removed;
        if (!result.removed) {
            // ESTALE from the remover is reported as a change since the search.
            outcome.reason = result.error == ESTALE ? kChanged : result.reason;
        }
        // Added whatever the result, using the remover's own byte count.
        m_summary.addFreed(result.freedBytes);
    }
    copy.state = outcome.removed ? State::Removed : State::Kept;
    if (!outcome.removed) {
        // The remover's reasons name the item; a change found here is named after the copy.
        m_summary.addStayed(
            outcome.reason == kChanged ? copy.path + ": " + kChanged : outcome.reason, copy.bytes);
    }
    return outcome;
}

bool DuplicateRemoval::keeperStays(std::size_t copyIndex) const {
    const Group& group = m_groups[m_copies[copyIndex].group];
    for (std::size_t other = group.begin; other < group.end; ++other) {
        const State state = m_copies[other].state;
        if (other != copyIndex && (state == State::Outside || state == State::Kept) &&
            unchanged(m_copies[other])) {
            return true;
        }
    }
    return false;
}

bool DuplicateRemoval::unchanged(const Copy& copy) {
    // A relative path resolves from the current directory (AT_FDCWD). A copy with no recorded
    // identity is never treated as unchanged.
    struct statx info {};
    if (!copy.found.item || !EntryStat::at(AT_FDCWD, copy.path.c_str(), info) ||
        EntryStat::identity(info) != *copy.found.item) {
        return false;
    }
    if (!copy.found.size) {
        // A bundle: a folder whose files still add up as found.
        CandidateApp bundle;
        // The bundle is walked again, and it must still be a folder whose measured total equals
        // the recorded bytes.
        return S_ISDIR(info.stx_mode) &&
               DuplicateFileWalker::getAllFilePathName(copy.path, bundle) &&
               bundle.DirectorySize == copy.bytes;
    }
    // A file must still be regular and match the recorded size and modification time.
    return S_ISREG(info.stx_mode) && info.stx_size == *copy.found.size &&
           copy.found.modifiedNs == EntryStat::modifiedNs(info);
}
