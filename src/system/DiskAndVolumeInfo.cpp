/*
 * Static front over the DiskUtility that PlatformServices currently wires in. Queries pass
 * straight through and return its Answer. Commands first turn away empty input without calling the
 * utility, then run through logged(), so each failed command leaves "Error" and its message in the
 * log. ejectAll is built on ejcDiskWithGuid, and renameDiskWithGuid checks the name against
 * DiskLabelRules before the utility is asked.
 */
#include "system/DiskAndVolumeInfo.h"

#include "common/Log.h"
#include "platform/base/PlatformServices.h"
#include "platform/disks/DiskLabelRules.h"

namespace {

// Every public call reaches the utility through here, so a DiskUtility must be wired before any of
// them runs.
const DiskUtility& utility() {
    return *PlatformServices::current().diskUtility;
}

// Hands the outcome back unchanged, so any command can be wrapped in it.
DiskUtility::Outcome logged(DiskUtility::Outcome outcome) {
    if (!outcome.succeeded) {
        Log::write("Error");
        Log::write("%s", outcome.message.c_str());
    }
    return outcome;
}

} // namespace

DiskUtility::Answer DiskAndVolumeInfo::getAllDiskAndVolumes() {
    return utility().list();
}

DiskUtility::Answer DiskAndVolumeInfo::getDiskInfo(const std::string& devicePath) {
    if (devicePath.empty()) {
        return {};
    }
    return utility().info(devicePath);
}

DiskUtility::Answer DiskAndVolumeInfo::GetMainDiskInfo(const std::string& devicePath) {
    return getDiskInfo(devicePath);
}

DiskUtility::Answer DiskAndVolumeInfo::apfsList() {
    return utility().containerList();
}

DiskUtility::Outcome DiskAndVolumeInfo::ejcDiskWithGuid(const DiskIdentity& device) {
    if (device.identifier.empty()) {
        return {false, "No device was chosen."};
    }
    return logged(utility().eject(device));
}

DiskUtility::Outcome DiskAndVolumeInfo::ejectAll(const std::vector<DiskIdentity>& devices) {
    DiskUtility::Outcome result{true, {}};
    bool anyEjected = false;
    for (const auto& device : devices) {
        const auto outcome = ejcDiskWithGuid(device);
        anyEjected = anyEjected || outcome.succeeded;
        // Example: A and B sit on one disk. A ejects, then B fails with "... is no longer there":
        // this is not counted as a failure. If A had failed instead, anyEjected stays false, and
        // B's same message counts.
        const bool goneWithTheDrive =
            anyEjected && !outcome.succeeded &&
            outcome.message.find("is no longer there") != std::string::npos;
        // The result.succeeded test keeps the first real failure. Later failures never replace it.
        if (!outcome.succeeded && !goneWithTheDrive && result.succeeded) {
            result = outcome;
        }
    }
    return result;
}

DiskUtility::Outcome DiskAndVolumeInfo::renameDiskWithGuid(const DiskIdentity& volume,
                                                           const std::string& newName) {
    if (newName.empty()) {
        return {false, "The new name is empty."};
    }
    // A refusal from DiskLabelRules is logged like a failure of the utility, and the volume is
    // left untouched.
    if (std::string refused = DiskLabelRules::check(volume.fsType, newName); !refused.empty()) {
        return logged({false, std::move(refused)});
    }
    return logged(utility().rename(volume, newName));
}

DiskUtility::Outcome DiskAndVolumeInfo::reformat(const DiskIdentity& volume) {
    return logged(utility().format(volume));
}
