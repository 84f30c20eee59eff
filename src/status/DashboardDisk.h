#pragma once

#include "system/DiskAndVolume.h"
#include "system/DiskInventoryReader.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>

// The dashboard's disk figures: the volume that holds the system's root, from the disk
// inventory, else from the file system of "/" itself. The scan blocks while the disk
// utility runs: call it off the GUI thread.
class DashboardDisk {
public:
    struct Figures {
        std::string name;
        std::uint64_t totalBytes = 0;
        std::uint64_t freeBytes = 0;

        std::string totalText() const;
        std::string freeText() const; // "%s Free"
        // Free share in percent, truncated.
        int freePercent() const;
        // The texts the dashboard's disk item shows.
        DiskInventoryReader::MainVolume texts() const;
    };

    static std::optional<Figures> mainVolume(const std::stop_token& stop = {});
    // The scanned volume mounted at "/"; nothing when the scan did not list it.
    static std::optional<Figures> fromScan(const DiskNodes& disks);
    // The file system holding root, named after its device.
    static std::optional<Figures> fromFileSystem(const std::filesystem::path& root);
};
