#pragma once

#include "platform/base/FileIdentity.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One candidate file of a duplicate search. The digests keep their historical names but hold
// CRC-64 values; 0 means "not computed yet". Records are told apart by identity. What the walk
// saw of the file (identity, folder, time) is what a removal checks again before it acts.
struct CandidateFile {
    std::string filePathName;
    std::string fileName;
    std::uint64_t fileSize = 0;
    std::uint64_t md5 = 0;    // whole content
    std::uint64_t md5_1k = 0; // first 1024 bytes
    // To the nanosecond, as a removal compares it; kept small, as there is one record a file.
    std::chrono::sys_time<std::chrono::nanoseconds> ModificationDate;
    FileIdentity identity;       // the file itself
    ino_t folderInode = 0;       // its folder, on the file's own device and mount
    std::uint32_t linkCount = 1; // its names on the file system (hard links)
};

using FileItems = std::vector<std::shared_ptr<CandidateFile>>;

// One application bundle (a folder named *.app), compared as a whole.
struct CandidateApp {
    FileItems AllFileInDirectory; // every regular file below the bundle
    std::uint64_t DirectorySize = 0;
    std::string DirectoryPathName;
    std::string DirectoryName;
    FileIdentity identity; // the bundle folder
    FileIdentity folder;   // the folder holding it
};
