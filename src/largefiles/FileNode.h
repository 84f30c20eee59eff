#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// One file or folder of a large-file scan. A scan of a big home makes hundreds of thousands
// of these, so a node keeps only its own name: a top-level node holds its full path, every
// other node its last component, and path() rebuilds the rest from the parent chain.
// Children are kept largest first, the newest of equal sizes first.
class FileNode {
public:
    using Ptr = std::unique_ptr<FileNode>;
    using List = std::vector<Ptr>;

    // Tick states.
    static constexpr std::int8_t kUnsel = 0;
    static constexpr std::int8_t kSel = 1;
    static constexpr std::int8_t kHalfsel = 2;

    // name is the full path for a top-level node (no father), else the entry's name.
    FileNode(std::string name, std::int64_t modifiedSeconds, bool isDirectory, FileNode* father,
             ino_t inode = 0);

    // Joins a folder path and an entry name with exactly one slash between them.
    static std::string joinPath(std::string_view folder, std::string_view name);

    std::string path() const;
    std::string_view displayName() const;
    bool isDirectory() const { return m_isDirectory; }
    FileNode* father() const { return m_father; }
    List& children() { return m_children; }
    const List& children() const { return m_children; }
    // A folder shown as one item: it has children and is no bundle.
    bool canExpand() const;
    // The inode the scan found, so a removal can tell the item was replaced since.
    ino_t inode() const { return m_inode; }
    std::int64_t modifiedSeconds() const { return m_modified; }

    std::uint64_t size = 0;
    std::int8_t state = kUnsel;
    bool isExpand = false;

private:
    std::string m_name;
    FileNode* m_father;
    List m_children;
    std::int64_t m_modified;
    ino_t m_inode;
    bool m_isDirectory;
};
