#include "shredder/RemoveFileAndFolder.h"

#include "common/Log.h"
#include "platform/LinuxFileRemover.h"
#include "platform/ResourceFolder.h"
#include "shredder/EraserScheme.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuccess = "Success";
constexpr const char* kFail = "Fail";

// srm cannot erase an immutable file; clearing the flag needs privileges, so failing is fine.
void clearImmutableFlag(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL) != 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
}

bool folderIsEmpty(const std::string& path) {
    std::error_code error;
    return fs::directory_iterator(path, error) == fs::directory_iterator();
}

// Only the item that was looked at may go: a swapped-in folder or a grown file stays.
RemovalExpectation expectationOf(const std::string& path, std::optional<std::uint64_t> size) {
    RemovalExpectation expect;
    expect.item = FileIdentity::ofPath(path);
    expect.size = size;
    return expect;
}

} // namespace

RemoveFileAndFolder::RemoveFileAndFolder(FileRemover& remover) : m_remover(remover) {}

RemoveFileAndFolder::RemoveFileAndFolder() : RemoveFileAndFolder(LinuxFileRemover::shared()) {}

std::int64_t RemoveFileAndFolder::getEraserTimes() const {
    const std::int64_t times = m_eraserTimes ? *m_eraserTimes : EraserScheme::getEraserTimes();
    return times > 0 ? times : 1;
}

void RemoveFileAndFolder::benginToTraskWithArr(const std::vector<FileObj>& items,
                                               std::stop_token stop) {
    m_deleteErrorArr.clear();
    m_idx = 0;
    const std::stop_callback onStop(stop, [this] {
        m_isCancel = true;
        m_pEraser.terminate();
    });
    if (!items.empty()) {
        if (m_delegate != nullptr) {
            m_delegate->removeProgress(items.size() == 1 ? 30.0F : 0.0F, items[0].url);
        }
        for (;;) {
            runTaskWithPath(items[m_idx]);
            ++m_idx;
            if (m_idx >= items.size() || m_isCancel) {
                break;
            }
            if (m_delegate != nullptr) {
                m_delegate->removeProgress(static_cast<float>(m_idx * 100 / items.size()),
                                           items[m_idx].url);
            }
        }
    }
    // The run is over only once the overwritten blocks have reached the disk.
    ::sync();
    if (m_delegate != nullptr) {
        m_delegate->removeObjEnd(m_deleteErrorArr);
    }
}

void RemoveFileAndFolder::runTaskWithPath(FileObj item) {
    Log::write("-------::%s", item.url.c_str());
    // Never through a link: a link is an item of its own, which srm removes unfollowed.
    struct stat info {};
    if (::lstat(item.url.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        const bool bundle = item.url.ends_with(".app");
        removeFolder(item, bundle || (item.isDir && folderIsEmpty(item.url)));
    } else if (item.size != 0) {
        eraseWithChild(item);
    } else {
        removeEmptyFile(item);
    }
    m_deleteErrorArr.push_back(std::move(item));
}

void RemoveFileAndFolder::removeFolder(FileObj& item, bool deleteIt) {
    if (!deleteIt) {
        // Something inside failed, so the folder still holds it.
        fail(item);
        return;
    }
    // The outcome is not checked: the caller looks afterwards whether the item is gone.
    m_remover.remove(item.url, expectationOf(item.url, std::nullopt));
    item.failStr = kSuccess;
}

void RemoveFileAndFolder::eraseWithChild(FileObj& item) {
    const std::string option = EraserScheme::optionString(getEraserTimes());
    const std::string tool = ResourceFolder::tool("srm").string();
    // Decided before the child starts, so that the child's unlink cannot change the answer.
    if (m_remover.isDeletable(item.url) && checkPermissions(item.url)) {
        item.failStr = kSuccess;
    } else {
        Log::write("--没有权限--------%s", item.url.c_str());
        fail(item);
    }
    clearImmutableFlag(item.url);
    if (!m_pEraser.start({tool, option, item.url})) {
        Log::write("srm could not start: %s", tool.c_str());
        if (item.failStr == kSuccess) {
            fail(item);
        }
        return;
    }
    // A child that reports a failure (a read-only mount, a file that changed, a hard link)
    // or that a stop terminated leaves the file, or part of it: never call that a success.
    if (!m_pEraser.wait() && item.failStr == kSuccess) {
        Log::write("srm failed: %s", item.url.c_str());
        fail(item);
    }
}

void RemoveFileAndFolder::removeEmptyFile(FileObj& item) {
    if (m_remover.remove(item.url, expectationOf(item.url, 0)).removed) {
        Log::write("rm file sec %s", item.url.c_str());
        item.failStr = kSuccess;
    } else {
        Log::write("rm file fail %s", item.url.c_str());
        item.failStr = kFail;
    }
}

void RemoveFileAndFolder::fail(FileObj& item) {
    item.failStr = kFail;
    if (m_delegate != nullptr) {
        m_delegate->haveFailEraser();
    }
}

bool RemoveFileAndFolder::checkPermissions(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno == EACCES) {
        return ::chmod(path.c_str(), 0600) == 0;
    }
    return true;
}
