/*
 * Reads a directory by calling getdents64 directly into a reusable buffer and walking the packed
 * records it returns, one by one, with each record's d_reclen. When the buffer is used up, next()
 * refills it; an end of zero finishes the listing, and a negative result also sets failed().
 * names() simply drains a reader into a vector of strings.
 */
#include "platform/DirectoryReader.h"

#include <cerrno>
#include <cstddef>
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Laid out like the records that getdents64 returns. The name is read at d_name's offset, never
// through sizeof, because records differ in length.
struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1]; // the name runs on to the record's end
};

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

const DirectoryReader::Entry* DirectoryReader::next() {
    for (;;) {
        if (m_offset >= m_used) {
            const long got = ::syscall(SYS_getdents64, m_fd, m_buffer.data(), m_buffer.size());
            // An interrupted call is retried; it does not count as a failure.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                m_failed = got < 0;
                return nullptr;
            }
            m_used = static_cast<std::size_t>(got);
            m_offset = 0;
        }
        const auto* raw = reinterpret_cast<const LinuxDirent64*>(m_buffer.data() + m_offset);
        m_offset += raw->d_reclen;
        const char* name = reinterpret_cast<const char*>(raw) + offsetof(LinuxDirent64, d_name);
        if (!isDotOrDotDot(name)) {
            // The name points into the buffer, so it is only valid until the next refill.
            m_entry = {name, raw->d_type, static_cast<ino_t>(raw->d_ino)};
            return &m_entry;
        }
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
