/*
 * Builds a fixed tree of two top-level folders with nested children and two loose files, using the
 * NodeTreeOperator insert and chain calls rather than reading the disk. add() dates each node
 * daysOld days before now and gives only top-level nodes the prefixed full path.
 */
#include "largefiles/gui/LargeFileSampleTree.h"

#include "largefiles/NodeTreeOperator.h"

#include <ctime>

namespace {

constexpr std::int64_t kDay = 86'400;

FileNode& add(FileNode::List& roots, FileNode* father, const std::string& name, bool folder,
              std::uint64_t size, std::int64_t daysOld = 0) {
    // For example, daysOld 400 sets the time to now minus 34,560,000 seconds.
    const std::int64_t modified = std::time(nullptr) - daysOld * kDay;
    auto node =
        std::make_unique<FileNode>(father ? name : "/home/you/" + name, modified, folder, father);
    // The reference is taken before the move, so the node can still be reached for addToChain and
    // returned.
    FileNode& added = *node;
    FileNode::List& list = father ? father->children() : roots;
    NodeTreeOperator::fileInsertFatherWithRootArr(list, std::move(node));
    NodeTreeOperator::addToChain(roots, added, static_cast<std::int64_t>(size));
    return added;
}

} // namespace

std::shared_ptr<FileNode::List> LargeFileSampleTree::build() {
    auto roots = std::make_shared<FileNode::List>();
    FileNode& videos = add(*roots, nullptr, "Videos/Trip 2023", true, 0, 400);
    add(*roots, &videos, "holiday-2023.mkv", false, 3'400'000'000, 480);
    add(*roots, &videos, "concert.mp4", false, 1'250'000'000, 420);
    FileNode& downloads = add(*roots, nullptr, "Downloads", true, 0, 2);
    add(*roots, &downloads, "debian-12.iso", false, 650'000'000, 30);
    add(*roots, &downloads, "old-backup.tar.gz", false, 420'000'000, 900);
    FileNode& odd = add(*roots, &downloads, "setup", true, 0, 2);
    add(*roots, &odd, "installer.run", false, 90'000'000, 2);
    add(*roots, nullptr, "disk-image.img", false, 2'100'000'000, 200);
    add(*roots, nullptr, "notes.txt", false, 4'096, 800);
    return roots;
}
