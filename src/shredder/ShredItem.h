#pragma once

#include "platform/base/FileIdentity.h"

#include <cstdint>
#include <optional>
#include <string>

// One item of an erasure list: a file or folder as it was when the list was built, its tick
// on the screen, and the result the shredding engine gives it.
struct ShredItem {
    std::string url;       // absolute path
    std::int64_t size = 0; // bytes when listed; 0 marks an empty file (and every folder)
    bool isDir = false;
    bool isFile = false; // a regular file when listed: only such content is overwritten
    std::string failStr; // "Success" or "Fail" from the engine; "Erased" or "Failed" at the end
    std::string name;    // the last path component, as the list shows it
    std::string type;    // "Folder", or the file's extension
    bool isSelect = true;
    // As listed: the folder it was found in and the item itself. The erase acts only on what
    // still matches both.
    std::optional<FileIdentity> parent;
    std::optional<FileIdentity> identity;
    // Why the item was not erased (or, when listed, why part of it cannot be).
    std::string reason;
};
