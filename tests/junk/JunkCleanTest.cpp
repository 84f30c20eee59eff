#include "junk/JunkClean.h"

#include "common/KaAuthorization.h"
#include "junk/FastCleanFileNode.h"
#include "junk/TrashCompanions.h"
#include "platform/LinuxFileRemover.h"
#include "support/TempTree.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::shared_ptr<TCTreeNode> item(const fs::path& path, const char* size, int ticked) {
    auto node = std::make_shared<TCTreeNode>();
    node->path = path.string();
    node->title = path.filename().string();
    node->size = size;
    node->selectState = ticked;
    return node;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(JunkClean, RemovesTickedItemsAndKeepsFailuresListed) {
    TempTree tree;
    auto category = std::make_shared<TCTreeNode>();
    const fs::path kept = tree.write("a", "x");
    const fs::path removed = tree.write("b", "x");
    const fs::path failing = tree.write("c", "x");
    category->detailChildren = {item(kept, "0.50 KB", 0), item(removed, "0.50 KB", 1),
                                item(failing, "2.00 KB", 1)};
    const auto cleaned = JunkClean::cleanTicked(
        {category}, [&](const fs::path& path) { return path != failing && fs::remove(path); });
    EXPECT_EQ(cleaned, 500u); // the parsed size string, not the file's length
    ASSERT_EQ(category->detailChildren.size(), 2u);
    EXPECT_EQ(category->detailChildren[0]->path, kept.string());
    EXPECT_EQ(category->detailChildren[1]->path, failing.string());
    EXPECT_EQ(category->detailChildren[1]->selectState, 1);
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(JunkClean::parsedTotal(*category, false), 2500u);
    EXPECT_EQ(JunkClean::parsedTotal(*category, true), 2000u);
}

TEST(JunkClean, TrashEntriesTakeTheirDescriptionAlong) {
    TempTree tree;
    const fs::path trash = tree.home() / ".local/share/Trash";
    tree.write("home/.local/share/Trash/files/report.pdf", "x");
    tree.write("home/.local/share/Trash/files/old photos/a.jpg", "x");
    tree.write("home/.local/share/Trash/files/other.txt", "x");
    for (const char* name : {"report.pdf", "old photos", "other.txt"}) {
        tree.write("home/.local/share/Trash/info/" + std::string(name) + ".trashinfo",
                   "[Trash Info]\n");
    }
    tree.write("home/.local/share/Trash/directorysizes",
               "4096 1700000000 old%20photos\n8192 1700000001 kept%20folder\n");
    KaAuthorization authorization(LinuxFileRemover::shared());
    FastCleanFileNode node(authorization);

    EXPECT_TRUE(node.removeFile(trash / "files/report.pdf"));
    EXPECT_TRUE(node.removeFile(trash / "files/old photos"));
    EXPECT_FALSE(fs::exists(trash / "info/report.pdf.trashinfo"));
    EXPECT_FALSE(fs::exists(trash / "info/old photos.trashinfo"));
    EXPECT_TRUE(fs::exists(trash / "info/other.txt.trashinfo"));
    EXPECT_EQ(readFile(trash / "directorysizes"), "8192 1700000001 kept%20folder\n");

    // Outside a Trash nothing else is touched.
    tree.write("home/.cache/files/x", "x");
    tree.write("home/.cache/info/x.trashinfo", "keep");
    EXPECT_TRUE(node.removeFile(tree.home() / ".cache/files/x"));
    EXPECT_TRUE(fs::exists(tree.home() / ".cache/info/x.trashinfo"));
}

TEST(JunkClean, RecognisesEveryKindOfTrashFolder) {
    TempTree tree;
    for (const char* trash : {"home/.local/share/Trash", "usb/.Trash-1000", "usb/.Trash/1000"}) {
        tree.mkdir(std::string(trash) + "/info");
        EXPECT_TRUE(TrashCompanions::isTrashEntry(tree.root() / trash / "files/x")) << trash;
        EXPECT_FALSE(TrashCompanions::isTrashEntry(tree.root() / trash / "files/x/y")) << trash;
    }
    tree.mkdir("Downloads/info");
    EXPECT_FALSE(TrashCompanions::isTrashEntry(tree.root() / "Downloads/files/x"));
}
