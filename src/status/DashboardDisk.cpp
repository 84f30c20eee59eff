/*
 * Works out the size, free space and name of the volume that holds the system root for the
 * dashboard. mainVolume first asks the disk inventory scan for the volume mounted at "/", and only
 * when the scan fails or does not list one falls back to statvfs on the system root. Figures keeps
 * the raw byte counts; texts() turns them into the name, total, "Free" text and free percent that
 * the dashboard's disk item shows.
 */
#include "status/DashboardDisk.h"

#include "common/CommUti.h"
#include "platform/base/Domains.h"
#include "platform/disks/MountTable.h"

#include <algorithm>
#include <sys/statvfs.h>

std::string DashboardDisk::Figures::totalText() const {
    return CommUti::convertVolSpace(totalBytes);
}

std::string DashboardDisk::Figures::freeText() const {
    return CommUti::convertVolSpace(freeBytes) + " Free";
}

int DashboardDisk::Figures::freePercent() const {
    if (totalBytes == 0) {
        return 0;
    }
    // Free is capped at the total, so a volume reporting more free than total reads 100; for 500
    // GB total and 125 GB free this gives 125 * 100 / 500 = 25.
    return static_cast<int>(std::min(freeBytes, totalBytes) * 100 / totalBytes);
}

DiskInventoryReader::MainVolume DashboardDisk::Figures::texts() const {
    return {name, totalText(), freeText(), freePercent()};
}

std::optional<DashboardDisk::Figures> DashboardDisk::mainVolume(const std::stop_token& stop) {
    DiskInventoryReader scanner(DiskInventoryReader::Consumer::Dashboard);
    if (scanner.getVolume(stop)) {
        if (auto figures = fromScan(scanner.allValue())) {
            return figures;
        }
    }
    return fromFileSystem(Domains::sysroot());
}

std::optional<DashboardDisk::Figures> DashboardDisk::fromScan(const DiskNodes& disks) {
    for (const auto& disk : disks) {
        for (const auto& volume : disk->chrArr) {
            if (volume->diskMount == "/") {
                // A volume without a name is shown by its disk identifier instead.
                return Figures{volume->volumeName.empty() ? volume->diskId : volume->volumeName,
                               volume->nTotalSize, volume->nFreeSize};
            }
        }
    }
    return std::nullopt;
}

std::optional<DashboardDisk::Figures>
DashboardDisk::fromFileSystem(const std::filesystem::path& root) {
    struct statvfs info {};
    // A failed call, or a file system that reports no blocks, gives nothing rather than a
    // zero-sized volume.
    if (statvfs(root.c_str(), &info) != 0 || info.f_blocks == 0) {
        return std::nullopt;
    }
    std::string name = "/";
    if (const auto mount = MountTable::mountOf(MountTable::read(), root.string())) {
        if (!mount->source.empty()) {
            // Only the last path component of the device is kept, so a source of "/dev/nvme0n1p2"
            // names the volume "nvme0n1p2"; without a mount entry or a source the name stays "/".
            name = std::filesystem::path(mount->source).filename().string();
        }
    }
    // Free as an ordinary user sees it: the blocks kept for root do not count.
    return Figures{name, std::uint64_t{info.f_blocks} * info.f_frsize,
                   std::uint64_t{info.f_bavail} * info.f_frsize};
}
