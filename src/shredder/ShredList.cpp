/*
 * Holds the screen's rows with their ticks, expands the ticked rows into the engine's item list,
 * and settles each row's outcome after a run. Rows are added without exact duplicates, and the
 * tick methods flip one row or all of them. engineList expands each ticked row through
 * ShredExpansion. finishRun then checks the engine's results against the file system: a row counts
 * as Erased only when it was reached, nothing within it failed and its path is gone. Erased rows
 * leave m_valueArr, while failed and unticked rows stay, and the summary collects freed and stayed
 * bytes.
 */
#include "shredder/ShredList.h"

#include "shredder/ShredExpansion.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuccess = "Success";

// Any lstat failure counts as gone, not just ENOENT, and a link is checked as itself, not through
// its target.
bool isGone(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0;
}

// What still holds data of a row that stayed: the file, or a folder's files still there.
std::uint64_t stayedBytes(const ShredItem& row, const std::vector<ShredItem>& planned) {
    if (!row.isDir) {
        return isGone(row.url) ? 0 : static_cast<std::uint64_t>(row.size);
    }
    std::uint64_t bytes = 0;
    // The trailing slash keeps a sibling such as "/a/bc" from counting as inside "/a/b".
    const std::string inside = row.url + "/";
    for (const ShredItem& item : planned) {
        if (!item.isDir && item.url.starts_with(inside) && !isGone(item.url)) {
            bytes += static_cast<std::uint64_t>(item.size);
        }
    }
    return bytes;
}

// The first item of the row (the row itself, or anything listed inside it) that the engine
// could not erase.
const ShredItem* firstFailureWithin(const std::string& row, const std::vector<ShredItem>& results) {
    const std::string inside = row + "/";
    for (const ShredItem& item : results) {
        // Any failStr other than "Success", an empty one included, counts as a failure; the first
        // in results order wins.
        if (item.failStr != kSuccess && (item.url == row || item.url.starts_with(inside))) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace

std::string ShredList::stayedReason(const std::string& path) {
    struct statvfs volume {};
    // Checks in order: a read-only volume, then write access to the parent or the item, else a
    // generic reason. For example, a file on a read-only mount gives "PATH: read-only file
    // system".
    if (::statvfs(path.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0) {
        return path + ": read-only file system";
    }
    const std::string folder = fs::path(path).parent_path().string();
    // access checks with the real user and group, not the effective ones.
    if (::access(folder.c_str(), W_OK) != 0 || ::access(path.c_str(), W_OK) != 0) {
        return path + ": permission denied";
    }
    return path + ": could not be erased";
}

bool ShredList::addPaths(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // Only the exact string "/" is refused, and it ends the whole batch: paths before it are
        // already added, paths after it are not.
        if (path == "/") {
            return false;
        }
        // Duplicates are found by exact string, so "/a" and "/a/" become two rows.
        const bool listed = std::any_of(m_valueArr.begin(), m_valueArr.end(),
                                        [&](const ShredItem& item) { return item.url == path; });
        if (!listed) {
            append(addFileToArr(path));
        }
    }
    return true;
}

ShredItem ShredList::addFileToArr(const std::string& path) {
    ShredItem item;
    item.url = path;
    item.name = fs::path(path).filename().string();
    std::error_code error;
    // is_directory follows links, so a link to a folder becomes a Folder row; for any other link,
    // lstat measures the link itself.
    item.isDir = fs::is_directory(path, error);
    if (item.isDir) {
        item.type = "Folder";
    } else {
        struct stat info {};
        item.size = ::lstat(path.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : 0;
        const std::string extension = fs::path(path).extension().string();
        // extension() includes the dot, so "x.tar.gz" gets type "gz", and a name without an
        // extension gets an empty type.
        item.type = extension.empty() ? extension : extension.substr(1);
    }
    return item;
}

ShredList::SelectState ShredList::aSelectAllState() const {
    const auto ticked = std::count_if(m_valueArr.begin(), m_valueArr.end(),
                                      [](const ShredItem& item) { return item.isSelect; });
    if (ticked == 0) {
        return Unselected;
    }
    // For example, 2 ticked out of 5 gives HalfSelected.
    return static_cast<std::size_t>(ticked) == m_valueArr.size() ? Selected : HalfSelected;
}

void ShredList::selectListButton(std::size_t row) {
    if (row < m_valueArr.size()) {
        m_valueArr[row].isSelect = !m_valueArr[row].isSelect;
    }
}

void ShredList::setAllSelectOrNoSelect() {
    // Ticks every row unless all of them are already ticked, in which case it clears them all.
    const bool tick = aSelectAllState() != Selected;
    for (ShredItem& item : m_valueArr) {
        item.isSelect = tick;
    }
}

std::vector<ShredItem> ShredList::engineList(const std::vector<ShredItem>& rows) {
    std::vector<ShredItem> items;
    for (const ShredItem& row : rows) {
        if (row.isSelect) {
            // The refusal is dropped, so a refused row adds no items and finishRun later marks it
            // Failed.
            auto chosen = ShredExpansion::choose(row.url).items;
            items.insert(items.end(), chosen.begin(), chosen.end());
        }
    }
    return items;
}

std::vector<ShredItem> ShredList::finishRun(const std::vector<ShredItem>& planned,
                                            const std::vector<ShredItem>& results, bool cancelled,
                                            RemovalSummary& summary) {
    // Every url the engine processed, whether it succeeded or not, so a reached row can be told
    // apart from one the stop cut off.
    std::set<std::string> reached;
    for (const ShredItem& item : results) {
        reached.insert(item.url);
        // Freed bytes count only items the engine called a success and that are really gone;
        // folders add 0 because their size is 0.
        if (item.failStr == kSuccess && !item.isDir && isGone(item.url)) {
            summary.addFreed(static_cast<std::uint64_t>(item.size));
        }
    }
    if (cancelled) {
        summary.setStopped();
    }
    std::vector<ShredItem> deleteErrorArr;
    std::vector<ShredItem> kept;
    for (ShredItem& row : m_valueArr) {
        if (!row.isSelect) {
            kept.push_back(std::move(row));
            continue;
        }
        // Engine items carry normalised urls, so row "/a/b/" matches result "/a/b".
        const std::string url = ShredExpansion::normalised(row.url);
        const ShredItem* failed = firstFailureWithin(url, results);
        // Gone is not enough: a folder moved away meanwhile was not erased.
        if (reached.contains(url) && failed == nullptr && isGone(url)) {
            row.failStr = "Erased";
            row.reason.clear();
            deleteErrorArr.push_back(std::move(row));
            continue;
        }
        row.failStr = "Failed";
        // Reasons in order of priority: the first failing item inside the row; otherwise the file
        // system's likely cause, if the row was reached or the run was not stopped; otherwise the
        // stop.
        row.reason = failed != nullptr                     ? failed->url + ": " + failed->reason
                     : reached.contains(url) || !cancelled ? stayedReason(url)
                                                           : url + ": not reached before the stop";
        summary.addStayed(row.reason, stayedBytes(row, planned));
        // A failed row is both reported and kept in the list.
        deleteErrorArr.push_back(row);
        kept.push_back(std::move(row));
    }
    // Erased rows drop out; unticked and failed rows stay in their original order.
    m_valueArr = std::move(kept);
    return deleteErrorArr;
}
