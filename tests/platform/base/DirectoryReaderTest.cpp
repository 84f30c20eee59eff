#include "platform/base/DirectoryReader.h"

#include "platform/base/UniqueFd.h"
#include "support/TempTree.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>

namespace {

// Every entry the reader gives, by name, with its type; a name met twice fails.
std::map<std::string, unsigned char> readAll(DirectoryReader& reader) {
    std::map<std::string, unsigned char> entries;
    while (const DirectoryReader::Entry* entry = reader.next()) {
        EXPECT_TRUE(entries.emplace(entry->name, entry->type).second) << entry->name << " twice";
    }
    EXPECT_FALSE(reader.failed());
    return entries;
}

} // namespace

// A batch rarely holds a whole folder: entries must neither repeat nor go missing where one
// batch ends, whoever provides the buffer.
TEST(DirectoryReader, GivesEveryEntryOnceAcrossBatches) {
    TempTree tree;
    std::map<std::string, unsigned char> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "file-with-a-longish-name-" + std::to_string(i);
        tree.write("folder/" + name);
        expected[name] = DT_REG;
    }
    tree.mkdir("folder/sub");
    tree.symlink("nowhere", "folder/link");
    expected["sub"] = DT_DIR;
    expected["link"] = DT_LNK;
    const UniqueFd fd(::open((tree.root() / "folder").c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_TRUE(fd.valid());

    for (const std::size_t batchBytes : {std::size_t{512}, std::size_t{4096}, std::size_t{0}}) {
        SCOPED_TRACE(testing::Message() << "batch of " << batchBytes << " bytes (0: its own)");
        ASSERT_EQ(::lseek(fd.get(), 0, SEEK_SET), 0);
        std::vector<char> batch(batchBytes);
        auto entries = [&] {
            if (batchBytes == 0) {
                DirectoryReader reader(fd.get());
                return readAll(reader);
            }
            DirectoryReader reader(fd.get(), batch);
            return readAll(reader);
        }();
        // A file system may leave types to fstatat.
        for (auto& [name, type] : entries) {
            if (type == DT_UNKNOWN) {
                type = expected[name];
            }
        }
        EXPECT_EQ(entries, expected);
    }
}
