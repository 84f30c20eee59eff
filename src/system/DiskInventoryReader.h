#pragma once

#include "system/DiskAndVolume.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stop_token>
#include <string>

// The disk inventory: disks, the partitions worth showing and the volumes inside encrypted
// and LVM containers, as a two-level tree. Each consumer owns one scanner; the Disk Manager
// and the dashboard list disks by different rules. A scan blocks for as long as the disk
// utility runs (seconds): run it on a job thread.
class DiskInventoryReader {
public:
    enum class Consumer { DiskManager, Dashboard };

    // Figures of the main volume for the dashboard and the tray panel.
    struct MainVolume {
        std::string name;
        std::string total;    // size string
        std::string freeText; // "%s Free"
        std::int64_t freePercent = 0;
    };

    explicit DiskInventoryReader(Consumer consumer) : m_consumer(consumer) {}

    // Scans afresh and keeps the result in allValue(). Answers false, with the reason in
    // error(), when the disk utility could not list the disks (the tree is then empty).
    bool getVolume(const std::stop_token& stop = {});

    const DiskNodes& allValue() const { return m_allValue; }
    // The Disk Manager's first disk, when the first entry of the list was kept.
    const std::shared_ptr<DiskAndVolume>& selected() const { return m_selected; }
    const std::string& error() const { return m_error; }

    // Adds the first volume of the container stored on partitionId to parent's children.
    void getDiskInfoWithM(const std::string& partitionId, DiskAndVolume& parent) const;

    // The first volume of the first disk that has one; nothing when no disk has a volume.
    static std::optional<MainVolume> mainVolumeFromScan(const DiskNodes& disks);
    // The older walk over the disk list without a scan: deliver is called for each mounted
    // partition of the first disk that has one, so the last call is the one that counts.
    static void legacyMainVolume(const std::function<void(const MainVolume&)>& deliver);
    // The figures as the running system's version asks: a scan from 10.14 on, else the walk.
    static void mainVolume(const std::function<void(const MainVolume&)>& deliver);

    static std::shared_ptr<DiskAndVolume> diskNode(const nlohmann::json& info);
    static std::shared_ptr<DiskAndVolume> partitionNode(const nlohmann::json& info);

private:
    bool isListed(const nlohmann::json& info) const;

    Consumer m_consumer;
    DiskNodes m_allValue;
    std::shared_ptr<DiskAndVolume> m_selected;
    std::string m_error;
};
