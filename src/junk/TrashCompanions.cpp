#include "junk/TrashCompanions.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Names in directorysizes are percent-encoded.
std::string percentDecode(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned value = 0;
        if (text[i] == '%' && i + 2 < text.size() &&
            std::sscanf(text.c_str() + i + 1, "%2x", &value) == 1) {
            decoded += static_cast<char>(value);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Drops the entry's line, rewriting the cache beside itself and renaming it into place.
void dropDirectorySize(const fs::path& cache, const std::string& name) {
    std::ifstream in(cache);
    if (!in) {
        return;
    }
    std::string kept;
    bool found = false;
    for (std::string line; std::getline(in, line);) {
        const auto space = line.rfind(' ');
        if (space != std::string::npos && percentDecode(line.substr(space + 1)) == name) {
            found = true;
        } else {
            kept += line + '\n';
        }
    }
    if (!found) {
        return;
    }
    const fs::path temporary = cache.string() + ".tidewell-" + std::to_string(::getpid());
    std::ofstream(temporary, std::ios::trunc) << kept;
    std::error_code error;
    fs::rename(temporary, cache, error);
    if (error) {
        fs::remove(temporary, error);
    }
}

} // namespace

bool TrashCompanions::isTrashEntry(const fs::path& item) {
    const fs::path files = item.parent_path();
    if (files.filename() != "files") {
        return false;
    }
    const fs::path trash = files.parent_path();
    const std::string name = trash.filename().string();
    const bool trashFolder = name == "Trash" || name.starts_with(".Trash-") ||
                             trash.parent_path().filename() == ".Trash";
    std::error_code error;
    return trashFolder && fs::is_directory(trash / "info", error);
}

void TrashCompanions::removeFor(const fs::path& item, const Remove& remove) {
    if (!isTrashEntry(item)) {
        return;
    }
    const fs::path trash = item.parent_path().parent_path();
    const std::string name = item.filename().string();
    const fs::path info = trash / "info" / (name + ".trashinfo");
    std::error_code error;
    if (fs::exists(fs::symlink_status(info, error))) {
        remove(info);
    }
    dropDirectorySize(trash / "directorysizes", name);
}
