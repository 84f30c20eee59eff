/*
 * Fills the reader's batch with raw getdents64 records, which next() walks one by one; names()
 * collects every entry's name.
 */
#include "platform/base/DirectoryReader.h"

#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

bool DirectoryReader::readBatch() {
    for (;;) {
        const long got = ::syscall(SYS_getdents64, m_fd, m_batch.data(), m_batch.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A failure sets m_failed and otherwise looks like the end, so next() returns null. Zero
        // bytes means the folder is exhausted.
        m_failed = got < 0;
        m_used = got > 0 ? static_cast<std::size_t>(got) : 0;
        m_offset = 0;
        return got > 0;
    }
}

std::vector<std::string> DirectoryReader::names(int folderFd) {
    std::vector<std::string> names;
    DirectoryReader reader(folderFd);
    while (const Entry* entry = reader.next()) {
        names.emplace_back(entry->name);
    }
    return names;
}
