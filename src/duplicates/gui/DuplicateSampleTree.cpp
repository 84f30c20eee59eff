/*
 * Builds a fixed sample tree shaped like real results: a root holding two groups, each with an
 * extension for its icon and a total size, and each copy with its full path under a home folder,
 * its size and one shared modification time.
 */
#include "duplicates/gui/DuplicateSampleTree.h"

#include "duplicates/DuplicateNodeData.h"

#include <chrono>
#include <initializer_list>
#include <string>

namespace {

TreeNode::Ptr makeNode(std::unique_ptr<DuplicateNodeData> data) {
    // Each node starts with no parent and no children.
    return std::make_shared<SimpleTreeNode>(std::move(data), nullptr, std::vector<TreeNode::Ptr>{});
}

TreeNode::Ptr group(const std::string& name, const std::string& extension, std::uint64_t size,
                    std::initializer_list<const char*> folders) {
    auto data = DuplicateNodeData::groupDataWithName(name);
    data->extendName = extension;
    data->iconRep = extension;
    // A group's size is the total of its copies: 2,400,000 × 3 = 7,200,000 for holiday.jpg.
    data->fileSize = size * folders.size();
    TreeNode::Ptr node = makeNode(std::move(data));
    for (const char* folder : folders) {
        auto leaf = DuplicateNodeData::leafDataWithName("/home/you/" + std::string(folder) + name);
        // A copy's icon is looked up by its own path, a group's by its extension.
        leaf->iconRep = leaf->name;
        leaf->fileSize = size;
        leaf->ModificationDate = std::chrono::system_clock::time_point(std::chrono::hours(475'000));
        // Copies are appended, so they keep the order of the folder list.
        node->insertChild(makeNode(std::move(leaf)), node->numberOfChildren());
    }
    return node;
}

} // namespace

TreeNode::Ptr DuplicateSampleTree::build() {
    TreeNode::Ptr root = makeNode(DuplicateNodeData::groupDataWithName("Root"));
    // Groups go in at rows 0 and 1, in the order written.
    root->insertChild(group("holiday.jpg", "jpg", 2'400'000,
                            {"Pictures/", "Pictures/2023/", "Backup/old-laptop/phone/DCIM/"}),
                      0);
    root->insertChild(group("report.pdf", "pdf", 310'000, {"Documents/", "Downloads/"}), 1);
    return root;
}
