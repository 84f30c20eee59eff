#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The files that the user's running processes hold: their open descriptors and mapped files,
// read from /proc (below the system root) once, when read() is called. Only processes of the
// current user are looked at.
class UserOpenFiles {
public:
    struct Process {
        int pid = 0;
        std::string name; // /proc/PID/comm
    };

    static UserOpenFiles read();

    // The process holding the file with this device and inode, or null. Any thread.
    const Process* holderOf(dev_t device, ino_t inode) const;
    // The first process whose name is one of names, or null.
    const Process* running(std::initializer_list<std::string_view> names) const;

private:
    struct Key {
        dev_t device;
        ino_t inode;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<ino_t>()(key.inode) * 31 + std::hash<dev_t>()(key.device);
        }
    };

    void readProcess(int procFd, const char* pid);
    void addOpenFiles(int processFd, std::size_t holder);
    void addMappedFiles(int processFd, std::size_t holder);
    void add(const struct stat& file, std::size_t holder);

    std::vector<Process> m_processes;
    std::unordered_map<Key, std::size_t, KeyHash> m_files; // to an index of m_processes
    std::unordered_set<std::string> m_mappedPathsSeen;     // each mapped path looked at once
};
