#pragma once

#include <cstddef>
#include <dirent.h>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

// Reads the entries of an open folder in large getdents64 batches, without "." and "..".
// Does not own the descriptor; reads from where the descriptor stands.
class DirectoryReader {
public:
    struct Entry {
        const char* name;
        unsigned char type; // DT_DIR, DT_REG, DT_LNK, ... or DT_UNKNOWN
        ino_t inode;
    };

    // The batch size a reader's own buffer has.
    static constexpr std::size_t kBatchBytes = std::size_t{64} * 1024;

    explicit DirectoryReader(int folderFd)
        : m_fd(folderFd), m_owned(kBatchBytes), m_batch(m_owned) {}
    // Reads into the caller's buffer (aligned as any allocation is), which must outlive the
    // reader and serve no other reader meanwhile; a walk that reads each folder to its end
    // before the next keeps one per thread.
    DirectoryReader(int folderFd, std::span<char> batch) : m_fd(folderFd), m_batch(batch) {}
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    // The next entry, or null at the end or on an error (then failed() is true). The entry
    // stays valid until the next call. Inline: walks call it for every file.
    const Entry* next() {
        while (m_offset < m_used || readBatch()) {
            const auto* record = reinterpret_cast<const dirent64*>(m_batch.data() + m_offset);
            m_offset += record->d_reclen;
            if (!isDotOrDotDot(record->d_name)) {
                m_entry = {record->d_name, record->d_type, static_cast<ino_t>(record->d_ino)};
                return &m_entry;
            }
        }
        return nullptr;
    }
    bool failed() const { return m_failed; }

    // Every name in the folder, in listing order.
    static std::vector<std::string> names(int folderFd);

private:
    static bool isDotOrDotDot(const char* name) {
        return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
    }
    // Reads the next batch; false at the end or on an error.
    bool readBatch();

    int m_fd;
    std::vector<char> m_owned;
    std::span<char> m_batch;
    std::size_t m_used = 0;
    std::size_t m_offset = 0;
    bool m_failed = false;
    Entry m_entry{};
};
