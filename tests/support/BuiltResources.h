#pragma once

#include "support/TempTree.h"

#include <filesystem>

// Points the application at a copy of the build tree's resources (settings file, appearance
// scripts) inside the tree, and at the build tree's tools, so a test may change the settings
// file. Needs TIDEWELL_BUILD_DATA_DIR and TIDEWELL_BUILD_TOOLS_DIR.
inline void useBuiltResources(TempTree& tree) {
    const std::filesystem::path data = tree.mkdir("resources");
    for (const char* file : {"StringMessage.plist", "ToDarkMode", "ToNotDarkMode"}) {
        std::filesystem::copy_file(std::filesystem::path(TIDEWELL_BUILD_DATA_DIR) / file,
                                   data / file);
    }
    tree.setEnv("TIDEWELL_RESOURCES", data.string());
    tree.setEnv("TIDEWELL_TOOLS", TIDEWELL_BUILD_TOOLS_DIR);
}
