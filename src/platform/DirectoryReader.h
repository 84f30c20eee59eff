#pragma once

#include <cstddef>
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

    explicit DirectoryReader(int folderFd) : m_fd(folderFd) {}

    // The next entry, or null at the end or on an error (then failed() is true). The entry
    // stays valid until the next call.
    const Entry* next();
    bool failed() const { return m_failed; }

    // Every name in the folder, in listing order.
    static std::vector<std::string> names(int folderFd);

private:
    int m_fd;
    std::vector<char> m_buffer = std::vector<char>(64 * 1024);
    std::size_t m_used = 0;
    std::size_t m_offset = 0;
    bool m_failed = false;
    Entry m_entry{};
};
