#pragma once

#include <filesystem>
#include <string_view>

// Where the application's own files live, found relative to the running executable:
// <prefix>/bin/<exe> has its data in <prefix>/share/tidewell and its helper programs in
// <prefix>/libexec/tidewell. The build tree has the same layout, so development and
// installed copies find their files the same way. TIDEWELL_RESOURCES and TIDEWELL_TOOLS
// override the two folders.
class ResourceFolder {
public:
    // The folder holding the running executable (from /proc/self/exe).
    static std::filesystem::path executableDir();

    // Data files: StringMessage.plist and the other property lists.
    static std::filesystem::path dataDir();

    // Helper programs run as child processes.
    static std::filesystem::path toolsDir();

    static std::filesystem::path dataFile(std::string_view name) { return dataDir() / name; }
    static std::filesystem::path tool(std::string_view name) { return toolsDir() / name; }
};
