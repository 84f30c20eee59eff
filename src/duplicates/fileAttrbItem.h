#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One candidate file of a duplicate search. The digests keep their historical names but hold
// CRC-64 values; 0 means "not computed yet". Records are told apart by identity.
struct fileAttrbItem {
    std::string filePathName;
    std::string fileName;
    std::uint64_t fileSize = 0;
    std::uint64_t md5 = 0;    // whole content
    std::uint64_t md5_1k = 0; // first 1024 bytes
    std::optional<std::chrono::system_clock::time_point> ModificationDate;
};

using FileItems = std::vector<std::shared_ptr<fileAttrbItem>>;

// One application bundle (a folder named *.app), compared as a whole.
struct AppAttrbItem {
    FileItems AllFileInDirectory; // every non-folder entry below the bundle
    std::uint64_t DirectorySize = 0;
    std::string DirectoryPathName;
    std::string DirectoryName;
};
