/*
 * Rebuilds full paths and shown names from the short names nodes keep. A top-level node's name is
 * already its full path, and any other node's path is its father's path joined with its own name.
 */
#include "largefiles/FileNode.h"

FileNode::FileNode(std::string name, std::int64_t modifiedSeconds, bool isDirectory,
                   FileNode* father, ino_t inode)
    : m_name(std::move(name)), m_father(father), m_modified(modifiedSeconds), m_inode(inode),
      m_isDirectory(isDirectory) {}

std::string FileNode::joinPath(std::string_view folder, std::string_view name) {
    // A slash is added only when the folder is empty or lacks a trailing one: "/a" with "b" gives
    // "/a/b", "/a/" with "b" also gives "/a/b", and "" with "b" gives "/b".
    std::string path(folder);
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

std::string FileNode::path() const {
    // Recurses to the top-level node, building a new string at each level, so the cost grows with
    // the node's depth.
    return m_father == nullptr ? m_name : joinPath(m_father->path(), m_name);
}

std::string_view FileNode::displayName() const {
    const std::string_view name = m_name;
    if (m_father != nullptr) {
        return name;
    }
    // Only a top-level node holds slashes: "/x/Downloads" shows as "Downloads", while a name
    // ending in a slash such as "/x/" is shown whole.
    const auto slash = name.find_last_of('/');
    return slash == std::string_view::npos || slash + 1 == name.size() ? name
                                                                       : name.substr(slash + 1);
}

bool FileNode::canExpand() const {
    const std::string_view name = displayName();
    // An empty folder cannot expand, and neither can a bundle matched by its ".app" or
    // ".framework" suffix, whatever it holds.
    return !m_children.empty() && !name.ends_with(".app") && !name.ends_with(".framework");
}
