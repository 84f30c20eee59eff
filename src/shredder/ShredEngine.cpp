#include "shredder/ShredEngine.h"

#include "common/Log.h"
#include "platform/base/FolderPathOpener.h"
#include "platform/base/ResourceFolder.h"
#include "platform/base/UniqueFd.h"
#include "shredder/EraserScheme.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuccess = "Success";
constexpr const char* kChanged = "changed since it was listed; left alone";

// Why the item is no longer what the listing found where it found it; empty when it is.
std::string changedSinceListed(const ShredItem& item) {
    if (!item.parent || !item.identity) {
        return "not listed before the erase; left alone";
    }
    const fs::path path(item.url);
    const UniqueFd folder(FolderPathOpener::open(path.parent_path()));
    if (!folder.valid() && errno != ENOENT) {
        return std::strerror(errno);
    }
    if (!folder.valid() || FileIdentity::ofFd(folder.get()) != *item.parent ||
        FileIdentity::at(folder.get(), path.filename().c_str()) != *item.identity) {
        return kChanged;
    }
    return {};
}

// srm's first reason ("srm: PATH: why"), without the path the caller knows.
std::string reasonOf(const std::string& errors, const std::string& path) {
    std::string line = errors.substr(0, errors.find('\n'));
    const std::string prefix = "srm: " + path + ": ";
    if (line.starts_with(prefix)) {
        line.erase(0, prefix.size());
    } else if (line.starts_with("srm: ")) {
        line.erase(0, 5);
    }
    return line.empty() ? "could not be erased" : line;
}

} // namespace

ShredEngine::ShredEngine(FileRemover& remover) : m_remover(remover) {}

std::int64_t ShredEngine::getEraserTimes() const {
    const std::int64_t times = m_eraserTimes ? *m_eraserTimes : EraserScheme::getEraserTimes();
    return times > 0 ? times : 1;
}

void ShredEngine::benginToTraskWithArr(const std::vector<ShredItem>& items,
                                       const std::stop_token& stop) {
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
        // A stop asked for before the run began (while the list was made) reaches no item.
        while (!m_isCancel) {
            runTaskWithPath(items[m_idx]);
            ++m_idx;
            if (m_idx >= items.size() || m_isCancel) {
                break;
            }
            if (m_delegate != nullptr) {
                // Whole percents, as the bar shows them.
                const std::size_t percent = m_idx * 100 / items.size();
                m_delegate->removeProgress(static_cast<float>(percent), items[m_idx].url);
            }
        }
    }
    // The run is over only once the overwritten blocks have reached the disk.
    ::sync();
    if (m_delegate != nullptr) {
        m_delegate->removeObjEnd(m_deleteErrorArr);
    }
}

void ShredEngine::runTaskWithPath(ShredItem item) {
    Log::write("-------::%s", item.url.c_str());
    if (!item.reason.empty()) {
        // The listing could not reach all of it.
        fail(item, item.reason);
    } else if (item.isFile && item.size != 0) {
        eraseWithChild(item);
    } else {
        removeWithoutChild(item);
    }
    m_deleteErrorArr.push_back(std::move(item));
}

// An empty file, a folder whose entries went before it, or a link, pipe or device node
// (whose length is not content): only the name goes, and a folder only while empty.
void ShredEngine::removeWithoutChild(ShredItem& item) {
    if (const std::string changed = changedSinceListed(item); !changed.empty()) {
        fail(item, changed);
        return;
    }
    RemovalExpectation expect;
    expect.parent = item.parent;
    expect.item = item.identity;
    expect.size = item.isFile ? std::optional<std::uint64_t>(item.size) : std::nullopt;
    expect.emptyFolder = true;
    const RemovalResult result = m_remover.remove(item.url, expect);
    if (result.removed) {
        Log::write("rm file sec %s", item.url.c_str());
        item.failStr = kSuccess;
    } else {
        Log::write("rm file fail %s", item.url.c_str());
        fail(item, result.error == ENOTEMPTY ? "kept, as something inside it stayed"
                   : result.error == ESTALE  ? kChanged
                                             : result.reason);
    }
}

void ShredEngine::eraseWithChild(ShredItem& item) {
    if (!item.parent || !item.identity) {
        fail(item, changedSinceListed(item));
        return;
    }
    const std::string tool = ResourceFolder::tool("srm").string();
    const std::vector<std::string> argv{
        tool,       EraserScheme::optionString(getEraserTimes()),
        "--expect", item.parent->text() + "," + item.identity->text(),
        "--",       item.url};
    if (!m_pEraser.start(argv)) {
        Log::write("srm could not start: %s", tool.c_str());
        fail(item, m_isCancel ? "stopped before it was erased" : "the erase tool did not start");
        return;
    }
    // A stop terminates the child, which leaves the file, or part of it.
    if (m_pEraser.wait()) {
        item.failStr = kSuccess;
    } else {
        Log::write("srm failed: %s", item.url.c_str());
        fail(item, m_isCancel ? "stopped before it was erased"
                              : reasonOf(m_pEraser.errorOutput(), item.url));
    }
}

void ShredEngine::fail(ShredItem& item, std::string reason) {
    item.failStr = "Fail";
    item.reason = std::move(reason);
    if (m_delegate != nullptr) {
        m_delegate->haveFailEraser();
    }
}
