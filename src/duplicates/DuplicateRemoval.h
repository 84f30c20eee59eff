#pragma once

#include "common/RemovalSummary.h"
#include "duplicates/TreeNode.h"
#include "platform/removal/FileRemover.h"

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <vector>

class PrivilegedRemoval;

// One removal job of the Duplicate File Cleaner over the ticked copies of a result tree. A
// copy goes only while it is still what the search found (inode, size and time; the remover
// checks again right before the unlink) and another copy of its group is known to stay: one
// outside the job, or one the job kept, found unchanged when the copy is about to go. A group
// whose copies are all ticked was confirmed whole by the user and needs no such copy.
class DuplicateRemoval {
public:
    static constexpr const char* kChanged = "changed since the search";
    // The words of the removal's end.
    static constexpr RemovalSummary::Wording kEndWording{"Removal completed", "Removal incomplete",
                                                         "copy", "copies", "Removal stopped"};

    struct Outcome {
        bool removed = false;
        std::string reason; // why the copy stayed
    };
    using Report = std::function<void(std::size_t index, const Outcome& outcome)>;

    // Takes the ticked copies in removal order (a copy listed twice counts once) and what the
    // search found of every copy of their groups. Call on the thread that owns the tree.
    DuplicateRemoval(const std::vector<TreeNode::Ptr>& ticked, PrivilegedRemoval& rights);

    // The job's copies, in removal order; report indices refer to this list.
    const std::vector<TreeNode::Ptr>& leaves() const { return m_leaves; }

    // Removes or skips each copy in order until stop is requested (the copy under way is
    // finished and reported), then lets the administrator rights of the job go. Runs on one
    // worker thread; the tree is not touched.
    void run(const std::stop_token& stop, const Report& report);

    // What the job's removals really freed so far, in bytes (a file with another name left
    // frees nothing).
    std::uint64_t freedBytes() const { return m_summary.freedBytes(); }
    // What the job freed, the copies that stayed and why, and whether a stop cut it short.
    // Read it on the worker, or once the job has ended.
    const RemovalSummary& summary() const { return m_summary; }

private:
    enum class State { Outside, Pending, Removed, Kept };
    struct Copy {
        std::string path;
        RemovalExpectation found;
        std::uint64_t bytes = 0; // a bundle's total, measured again before it goes
        std::size_t group = 0;
        State state = State::Outside;
    };
    // A group's copies are m_copies[begin, end).
    struct Group {
        std::size_t begin = 0;
        std::size_t end = 0;
        bool whole = false; // every copy is in the job
    };

    void addGroup(const TreeNode& group, std::unordered_map<const TreeNode*, std::size_t>& copyOf);
    Outcome removeAt(std::size_t index);
    bool keeperStays(std::size_t copyIndex) const;
    static bool unchanged(const Copy& copy);

    PrivilegedRemoval& m_rights;
    std::vector<TreeNode::Ptr> m_leaves;
    std::vector<std::size_t> m_order; // job index to copy index
    std::vector<Copy> m_copies;
    std::vector<Group> m_groups;
    RemovalSummary m_summary;
};
