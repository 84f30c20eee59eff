#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The paths a user scanning "/" must not tick: the property list SystemFile.plist of the
// resource folder, a dictionary whose keys "0", "1", "2", ... hold absolute paths. Only the
// keys below the number of entries are read, so a gap in the numbering hides the last ones.
class ProtectedSystemPaths {
public:
    // Whether path is listed, the list read anew.
    static bool isSystemFileWithFilePath(const std::string& path);

    // The listed paths, from the resource folder or from listFile.
    static ProtectedSystemPaths load();
    static ProtectedSystemPaths load(const std::filesystem::path& listFile);

    bool contains(const std::string& path) const;
    // A listed path or a folder holding one: ticking it whole would take a system file.
    bool guards(const std::string& path) const;
    bool empty() const { return m_paths.empty(); }

private:
    std::vector<std::string> m_paths;
};
