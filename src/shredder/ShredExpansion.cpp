#include "shredder/ShredExpansion.h"

#include "platform/FileIdentity.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

FileObj buildFileObj(const std::string& path, const struct stat& info) {
    FileObj item;
    item.url = path;
    item.isDir = S_ISDIR(info.st_mode);
    item.size = item.isDir ? 0 : static_cast<std::int64_t>(info.st_size);
    return item;
}

// A folder reached on another mount than its parent's: another file system, or a bind mount
// of a folder of the same disk.
bool isOtherMount(const fs::path& entry, const FileIdentity& parent) {
    const auto identity = FileIdentity::ofPath(entry);
    return !identity || identity->device != parent.device ||
           (identity->mountId != 0 && parent.mountId != 0 && identity->mountId != parent.mountId);
}

bool isMountRoot(const fs::path& folder) {
    const auto parent = FileIdentity::ofPath(folder.parent_path());
    return !parent || isOtherMount(folder, *parent);
}

fs::path normalised(const std::string& path) {
    fs::path absolute = fs::absolute(path).lexically_normal();
    if (!absolute.has_filename() && absolute.has_relative_path()) {
        absolute = absolute.parent_path();
    }
    return absolute;
}

} // namespace

ShredExpansion::Choice ShredExpansion::choose(const std::string& path) {
    Choice choice{path, {}, {}};
    struct stat info {};
    std::error_code error;
    const fs::path absolute = normalised(path);
    if (::lstat(path.c_str(), &info) != 0) {
        choice.refusal = "no such file or folder";
    } else if (fs::weakly_canonical(absolute, error) == "/") {
        choice.refusal = "the root folder is never erased";
    } else if (S_ISDIR(info.st_mode) && !absolute.string().ends_with(".app") &&
               !isMountRoot(absolute)) {
        eumeAllArrWithFileObj(absolute.string(), choice.items);
    } else {
        choice.items.push_back(buildFileObj(absolute.string(), info));
    }
    return choice;
}

void ShredExpansion::eumeAllArrWithFileObj(const std::string& folder, std::vector<FileObj>& arr) {
    const auto identity = FileIdentity::ofPath(folder);
    std::vector<fs::path> entries;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        entries.push_back(entry.path());
    }
    // A stable order, so that the list shown is the order erased.
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        struct stat info {};
        if (::lstat(entry.c_str(), &info) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode) && identity && !isOtherMount(entry, *identity)) {
            eumeAllArrWithFileObj(entry.string(), arr);
        } else {
            // A mount point stays, so its folder fails and nothing mounted is erased.
            arr.push_back(buildFileObj(entry.string(), info));
        }
    }
    FileObj self;
    self.url = folder;
    self.isDir = true;
    arr.push_back(std::move(self));
}
