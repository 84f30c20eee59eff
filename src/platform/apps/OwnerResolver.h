#pragma once

#include "platform/apps/PackageOwner.h"

#include <filesystem>
#include <vector>

// Finds the owners of items: desktop entries (their X-Flatpak, X-SnapInstanceName and
// X-AppImage keys first, then the package database), AppImage files and other files.
class OwnerResolver {
public:
    virtual ~OwnerResolver() = default;
    // One owner per item, in the order given; asked in one go, as each package database
    // query costs a program start.
    virtual std::vector<PackageOwner> resolve(const std::vector<std::filesystem::path>& items) = 0;
};
