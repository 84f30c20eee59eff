/*
 * Scans the junk folders of five fixed categories. getAllList makes five empty category nodes and
 * keeps them. beginScan then fills those same shared nodes, so the list the caller got sees the
 * results. Each scan first reads once what the user's processes hold and whether plasmashell runs.
 * Each root folder is opened and its direct entries are judged through the open descriptor: stat
 * without following links, the catalogue's offer, the same device and mount, and nothing in use.
 * Kept entries are inserted by size. If getAllList was never called, m_allType is empty and
 * beginScan does nothing.
 */
#include "junk/FastCleanScanFile.h"

#include "common/CommUti.h"
#include "common/Log.h"
#include "common/RemovalSummary.h"
#include "common/TreeSizeWalker.h"
#include "junk/JunkRootFolder.h"
#include "platform/base/DirectoryReader.h"

#include <algorithm>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>

namespace {

struct CategoryInfo {
    const char* key;
    const char* title;
    const char* subTitle;
    const char* image;
};

// Array order is the category index used by JunkCatalogue::roots, startsTicked and the progress
// callback; index 3 is device backups and 4 the Trash.
constexpr CategoryInfo kCategories[JunkCatalogue::kCategoryCount] = {
    {"System Junk", "System Junk", "Clean up system junk files, useless caches, logs, etc.",
     "ic_systema"},
    {"Application Junk", "Application Junk",
     "Remove junk files produced by applications and software.", "ic_appa"},
    {"Email Junk", "Email Junk", "Remove useless email attachments and useless files, etc.",
     "ic_email"},
    // Scripts read the old key; people see what the folder holds on Linux.
    {"iTunes Junk", "Device Backups", "Backups of phones and tablets kept on this computer.",
     "ic_itunes"},
    {"Trash Bin Junk", "Trash Bin Junk", "Empty trash bin to save disk space.", "ic_trash"},
};

// Categories whose items start unticked: backups and the Trash are the user's to choose.
bool startsTicked(int category) {
    // Indexes 0 to 2 keep the tick their offer gives; 3 and 4 start unticked.
    return category < 3;
}

// Keeps the list ascending by the parsed size strings; equal sizes keep their arrival order.
void insertBySize(std::vector<std::shared_ptr<JunkTreeNode>>& items,
                  std::shared_ptr<JunkTreeNode> item) {
    const std::uint64_t size = CommUti::volSpaceFromString(item->size);
    // upper_bound with this value-first comparison finds the first larger item, so a new 2 KB item
    // among 1, 2, 2 KB lands after both 2s, at index 3.
    const auto place = std::upper_bound(items.begin(), items.end(), size,
                                        [](std::uint64_t value, const auto& other) {
                                            return value < CommUti::volSpaceFromString(other->size);
                                        });
    items.insert(place, std::move(item));
}

void untickAll(JunkTreeNode& category) {
    for (const auto& item : category.detailChildren) {
        item->selectState = 0;
    }
}

} // namespace

FastCleanScanFile& FastCleanScanFile::shareInstall() {
    static FastCleanScanFile scanner;
    return scanner;
}

FastCleanScanFile::Categories FastCleanScanFile::getAllList() {
    // Clearing drops the old nodes only from the scanner; a caller still holding the old list
    // keeps them.
    m_allType.clear();
    for (const auto& info : kCategories) {
        auto node = std::make_shared<JunkTreeNode>();
        node->key = info.key;
        node->title = info.title;
        node->subTitle = info.subTitle;
        node->image = info.image;
        m_allType.push_back(std::move(node));
    }
    return m_allType;
}

void FastCleanScanFile::beginScan(const ProgressCallback& progressSEL,
                                  const std::stop_token& stop) {
    m_openFiles = UserOpenFiles::read();
    // The flag is passed to JunkCatalogue::offer for each entry.
    m_plasmaSession = m_openFiles.running({"plasmashell"}) != nullptr;
    // Copying the vector copies pointers only, so the nodes filled below are the ones getAllList
    // returned.
    const Categories categories = m_allType;
    for (int index = 0; index < static_cast<int>(categories.size()); ++index) {
        JunkTreeNode& category = *categories[static_cast<std::size_t>(index)];
        const auto roots = JunkCatalogue::roots(index);
        std::uint64_t total = 0;
        // Stop is checked once per category; a category already begun runs all its roots.
        if (!stop.stop_requested()) {
            for (const auto& root : roots) {
                scanRoot(root, index, category, total);
            }
        }
        category.bytes = total;
        category.size = CommUti::convertVolSpace(total);
        // Compared as formatted text, so a nonzero total that formats like zero is unticked too.
        if (category.size == CommUti::convertVolSpace(0)) {
            // A category that reads as empty cannot be opened, so nothing of it may stay
            // ticked unseen.
            untickAll(category);
        }
        if (progressSEL) {
            // Reported even for a category skipped by a stop, so the callback always gets every
            // index.
            progressSEL(index);
        }
    }
}

void FastCleanScanFile::scanRoot(const JunkCatalogue::Root& root, int category, JunkTreeNode& node,
                                 std::uint64_t& total) const {
    // The whole root is skipped while a mail client runs, not item by item.
    if (isMailClientsFolder(root)) {
        return;
    }
    const UniqueFd fd = JunkRootFolder::open(root);
    // The opened folder's identity is what every item must share device and mount with.
    const auto rootIdentity = fd.valid() ? FileIdentity::ofFd(fd.get()) : std::nullopt;
    if (!rootIdentity) {
        return;
    }
    // Names come from the open descriptor and are stat'ed against it, so each entry is resolved in
    // the folder actually opened, not by looking the path up again.
    for (const auto& name : DirectoryReader::names(fd.get())) {
        auto item = itemAt(root, fd.get(), *rootIdentity, name);
        if (!item) {
            continue;
        }
        // This overrides the tick itemAt set from the offer.
        if (!startsTicked(category)) {
            item->selectState = 0;
        }
        total += item->bytes;
        insertBySize(node.detailChildren, std::move(item));
    }
}

bool FastCleanScanFile::isMailClientsFolder(const JunkCatalogue::Root& root) const {
    if (root.kind != JunkCatalogue::Kind::MailAttachment) {
        return false;
    }
    const auto* client =
        m_openFiles.running({"thunderbird", "thunderbird-bin", "betterbird", "evolution"});
    if (client != nullptr) {
        Log::write("Junk folder skipped: %s: in use by %s (process %d)", root.folder.c_str(),
                   client->name.c_str(), client->pid);
    }
    return client != nullptr;
}

std::shared_ptr<JunkTreeNode> FastCleanScanFile::itemAt(const JunkCatalogue::Root& root, int rootFd,
                                                        const FileIdentity& rootIdentity,
                                                        const std::string& name) const {
    struct stat info {};
    // With AT_SYMLINK_NOFOLLOW a symbolic link is judged and measured as the link itself.
    if (::fstatat(rootFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return nullptr;
    }
    const auto offer = JunkCatalogue::offer(root, name, info.st_mode, m_plasmaSession);
    if (offer == JunkCatalogue::Offer::No) {
        return nullptr;
    }
    const auto identity = FileIdentity::at(rootFd, name.c_str());
    // Another file system, or a bind mount of the same one, is not junk of this root.
    if (!identity || identity->device != rootIdentity.device ||
        identity->mountId != rootIdentity.mountId) {
        return nullptr;
    }
    auto item = std::make_shared<JunkTreeNode>();
    // The path is set before inUse so that a refusal can be logged with it; inUse also fills
    // bytes.
    item->path = (root.folder / name).string();
    if (const std::string why = inUse(rootFd, name, info, item->bytes); !why.empty()) {
        Log::write("Junk item in use, not offered: %s: %s", item->path.c_str(), why.c_str());
        return nullptr;
    }
    item->title = name;
    item->size = CommUti::convertVolSpace(item->bytes);
    item->selectState = offer == JunkCatalogue::Offer::Ticked ? 1 : 0;
    // Both identities are kept with the item so removal can check it is still what the scan found.
    item->found.parent = rootIdentity;
    item->found.item = identity;
    return item;
}

namespace {

std::string heldBy(const UserOpenFiles::Process& holder) {
    return "held by " + holder.name + " (process " + std::to_string(holder.pid) + ")";
}

} // namespace

std::string FastCleanScanFile::inUse(int rootFd, const std::string& name, const struct stat& info,
                                     std::uint64_t& bytes) const {
    // The entry itself held open by a process refuses it at once, without measuring.
    if (const auto* holder = m_openFiles.holderOf(info.st_dev, info.st_ino)) {
        return heldBy(*holder);
    }
    // A non-folder is measured by its own stat size with no walk.
    if (!S_ISDIR(info.st_mode)) {
        bytes = static_cast<std::uint64_t>(info.st_size);
        return {};
    }
    // The walk may run on two threads; the first refusal is kept.
    std::mutex mutex;
    std::string why;
    const auto measure =
        TreeSizeWalker::measureAt(rootFd, name.c_str(), [&](const struct stat& file) {
            const auto* holder = m_openFiles.holderOf(file.st_dev, file.st_ino);
            // Files nobody holds and that are not sockets let the walk go on; a socket refuses the
            // item even when no holder is known.
            if (holder == nullptr && !S_ISSOCK(file.st_mode)) {
                return false;
            }
            std::lock_guard lock(mutex);
            if (why.empty()) {
                why = holder != nullptr ? heldBy(*holder) : std::string("holds a socket");
            }
            return true;
        });
    // bytes is filled even on a refusal, but itemAt then drops the item.
    bytes = measure.bytes;
    // What could not be read could not be checked for files in use either.
    if (why.empty() && measure.unread != 0) {
        why = RemovalSummary::counted(measure.unread, "folder", "folders") +
              " inside could not be read";
    }
    return why;
}
