/*
 * Keeps a list of folders in one spelling and tells whether a folder is among them. Each folder is
 * normalised once when stored, and each query the same way, so a plain string match is enough.
 */
#include "duplicates/AppDataFolders.h"

#include "platform/base/Domains.h"

#include <algorithm>
#include <filesystem>

AppDataFolders AppDataFolders::ofUser() {
    return AppDataFolders({Domains::configHome().string(), Domains::cacheHome().string(),
                           Domains::dataHome().string()});
}

AppDataFolders::AppDataFolders(std::vector<std::string> folders) : m_folders(std::move(folders)) {
    for (std::string& folder : m_folders) {
        folder = normal(folder);
    }
}

bool AppDataFolders::holds(std::string_view folder) const {
    return std::find(m_folders.begin(), m_folders.end(), normal(folder)) != m_folders.end();
}

std::string AppDataFolders::normal(std::string_view path) {
    std::string text = std::filesystem::path(path).lexically_normal().string();
    // lexically_normal keeps a trailing slash, so "/h/.config/" is cut to "/h/.config", while a
    // lone "/" stays.
    if (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}
