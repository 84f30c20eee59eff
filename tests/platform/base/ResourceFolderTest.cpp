/*
 * Checks that the data and tools folders sit below the executable's parent, as share/tidewell and
 * libexec/tidewell, and that TIDEWELL_RESOURCES or TIDEWELL_TOOLS replace them only when absolute.
 * The first test also needs StringMessage.plist to exist in the data folder.
 */
#include "platform/base/ResourceFolder.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

TEST(ResourceFolder, FindsDataAndToolsBesideTheExecutable) {
    const auto prefix = ResourceFolder::executableDir().parent_path();
    EXPECT_EQ(ResourceFolder::dataDir(), prefix / "share/tidewell");
    EXPECT_EQ(ResourceFolder::toolsDir(), prefix / "libexec/tidewell");
    EXPECT_TRUE(std::filesystem::exists(ResourceFolder::dataFile("StringMessage.plist")));
}

TEST(ResourceFolder, EnvironmentOverridesOnlyAbsoluteFolders) {
    TempTree tree;
    tree.setEnv("TIDEWELL_RESOURCES", tree.root().string());
    tree.setEnv("TIDEWELL_TOOLS", "relative/ignored");
    EXPECT_EQ(ResourceFolder::dataDir(), tree.root());
    EXPECT_EQ(ResourceFolder::toolsDir(),
              ResourceFolder::executableDir().parent_path() / "libexec/tidewell");
}
