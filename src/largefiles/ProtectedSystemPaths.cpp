/*
 * Reads the listed paths from a property list whose keys are the numbers "0" up to its entry
 * count. Lookups compare exact paths; guards also catches a folder that holds a listed path.
 */
#include "largefiles/ProtectedSystemPaths.h"

#include "common/PlistValue.h"
#include "platform/base/ResourceFolder.h"

#include <algorithm>

ProtectedSystemPaths ProtectedSystemPaths::load() {
    return load(ResourceFolder::dataFile("SystemFile.plist"));
}

ProtectedSystemPaths ProtectedSystemPaths::load(const std::filesystem::path& listFile) {
    ProtectedSystemPaths list;
    const auto plist = PlistValue::fromFile(listFile);
    // A missing or unreadable file, or one whose root is not a dictionary, yields an empty list.
    if (!plist || !plist->isDict()) {
        return list;
    }
    const std::size_t count = plist->dictItems()->size();
    for (std::size_t i = 0; i < count; ++i) {
        const PlistValue* value = plist->find(std::to_string(i));
        if (const std::string* path = value != nullptr ? value->string() : nullptr) {
            list.m_paths.push_back(*path);
        }
    }
    return list;
}

bool ProtectedSystemPaths::isSystemFileWithFilePath(const std::string& path) {
    // Reads and parses the file again on every call.
    return load().contains(path);
}

bool ProtectedSystemPaths::contains(const std::string& path) const {
    return std::find(m_paths.begin(), m_paths.end(), path) != m_paths.end();
}

bool ProtectedSystemPaths::guards(const std::string& path) const {
    // A trailing slash keeps a sibling from matching. For example, "/usr" becomes "/usr/", which
    // matches "/usr/bin" but not "/usrx".
    const std::string folder = path.ends_with('/') ? path : path + '/';
    return std::any_of(m_paths.begin(), m_paths.end(), [&](const std::string& listed) {
        return listed == path || listed.starts_with(folder);
    });
}
