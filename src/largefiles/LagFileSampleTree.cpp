/*
 * Builds a fixed sample tree of folders and files through the same NodeTreeOperator insert and
 * size-chain calls used elsewhere. Each folder is added with size 0, and its size comes only from
 * the files later added beneath it.
 */
#include "largefiles/LagFileSampleTree.h"

#include "largefiles/NodeTreeOperator.h"

namespace {

// One modification time shared by every sample node.
constexpr std::int64_t kModified = 1'700'000'000;

FileNode& add(FileNode::List& roots, FileNode* father, const std::string& name, bool folder,
              std::uint64_t size) {
    auto node =
        std::make_unique<FileNode>(father ? name : "/home/you/" + name, kModified, folder, father);
    FileNode& added = *node;
    FileNode::List& list = father ? father->children() : roots;
    // The node is inserted before its size is passed to addToChain, so the chain call starts from
    // a node that is already in the tree.
    NodeTreeOperator::fileInsertFatherWithRootArr(list, std::move(node));
    NodeTreeOperator::addToChain(roots, added, static_cast<std::int64_t>(size));
    return added;
}

} // namespace

std::shared_ptr<FileNode::List> LagFileSampleTree::build() {
    auto roots = std::make_shared<FileNode::List>();
    // This root's name holds a slash after the home part, so its displayName is only the text
    // after that slash.
    FileNode& videos = add(*roots, nullptr, "Videos/Trip 2023", true, 0);
    add(*roots, &videos, "holiday-2023.mkv", false, 3'400'000'000);
    add(*roots, &videos, "concert.mp4", false, 1'250'000'000);
    FileNode& downloads = add(*roots, nullptr, "Downloads", true, 0);
    add(*roots, &downloads, "debian-12.iso", false, 650'000'000);
    add(*roots, &downloads, "old-backup.tar.gz", false, 420'000'000);
    // A folder inside a folder, giving the tree a third level.
    FileNode& odd = add(*roots, &downloads, "setup", true, 0);
    add(*roots, &odd, "installer.run", false, 90'000'000);
    add(*roots, nullptr, "disk-image.img", false, 2'100'000'000);
    add(*roots, nullptr, "notes.txt", false, 4'096);
    return roots;
}
