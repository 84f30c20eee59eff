#pragma once

#include <cstdint>
#include <string>

// One item of an erasure list: a file or folder as it was when the list was built, and the
// result the shredding engine gives it.
struct FileObj {
    std::string url;       // absolute path
    std::int64_t size = 0; // bytes when listed; 0 marks an empty file
    bool isDir = false;
    std::string failStr; // "Success" or "Fail", written by the engine
};
