/*
 * Loads the listed paths from the property list's numeric keys "0" up to its entry count. Paths
 * are checked by exact match, or as folders that hold a listed path.
 */
#include "largefiles/SystemFile.h"

#include "common/PlistValue.h"
#include "platform/ResourceFolder.h"

#include <algorithm>

SystemFile SystemFile::load() {
    return load(ResourceFolder::dataFile("SystemFile.plist"));
}

SystemFile SystemFile::load(const std::filesystem::path& listFile) {
    SystemFile list;
    const auto plist = PlistValue::fromFile(listFile);
    // A file that is missing or does not parse to a dictionary gives an empty list.
    if (!plist || !plist->isDict()) {
        return list;
    }
    const std::size_t count = plist->dictItems()->size();
    // A key that is absent or not a string is skipped. Keys at or above the count are never read.
    for (std::size_t i = 0; i < count; ++i) {
        const PlistValue* value = plist->find(std::to_string(i));
        if (const std::string* path = value != nullptr ? value->string() : nullptr) {
            list.m_paths.push_back(*path);
        }
    }
    return list;
}

bool SystemFile::isSystemFileWithFilePath(const std::string& path) {
    return load().contains(path);
}

bool SystemFile::contains(const std::string& path) const {
    return std::find(m_paths.begin(), m_paths.end(), path) != m_paths.end();
}

bool SystemFile::guards(const std::string& path) const {
    // The added slash makes "/usr" match "/usr/bin" but not "/usrx".
    const std::string folder = path.ends_with('/') ? path : path + '/';
    return std::any_of(m_paths.begin(), m_paths.end(), [&](const std::string& listed) {
        return listed == path || listed.starts_with(folder);
    });
}
