/*
 * Registers `disks` with optional ACTION, ID and NAME arguments; run() lists when no action is
 * given and hands over to act() otherwise. Each path reads the inventory anew through
 * DiskInventoryReader as the Disk Manager does, and a failed read gives status 1. act() checks in
 * order that an ID is given, that a rename has a name, that the node exists, that DiskOfferRules
 * offers the action, and that a new label passes DiskLabelRules. Without --yes it then only
 * describes the action. Usage problems end with 2 and failed operations with 1.
 */
#include "DisksCommand.h"

#include "CliExit.h"
#include "JsonText.h"
#include "disk/DiskOfferRules.h"
#include "platform/disks/DiskLabelRules.h"
#include "system/DiskAndVolumeInfo.h"
#include "system/DiskInventoryReader.h"

#include <iostream>

namespace {

// "mount" is null for a volume that is not mounted.
nlohmann::ordered_json volumeJson(const DiskAndVolume& volume) {
    return {{"id", volume.diskId},
            {"name", volume.volumeName},
            {"node", volume.volRootDir},
            {"mount", volume.diskMount.empty() ? nlohmann::ordered_json()
                                               : nlohmann::ordered_json(volume.diskMount)},
            {"fstype", volume.m_identity.fsType},
            {"bytes", volume.nTotalSize},
            {"free_bytes", volume.nFreeSize},
            {"size", volume.totalSpace},
            {"writable", volume.isWritable}};
}

nlohmann::ordered_json diskJson(const DiskAndVolume& disk) {
    auto volumes = nlohmann::ordered_json::array();
    for (const auto& volume : disk.chrArr) {
        volumes.push_back(volumeJson(*volume));
    }
    return {{"id", disk.diskId},
            {"name", disk.volumeName},
            {"bytes", disk.nTotalSize},
            {"size", disk.totalSpace},
            {"protocol", disk.diskType},
            {"internal", disk.isInter},
            {"removable", disk.bCanEject},
            {"solid_state", disk.isSolidState},
            {"volumes", std::move(volumes)}};
}

// Disks go on unindented lines and their volumes on lines indented two spaces; an unmounted volume
// shows "-" as its mount.
void printTree(const DiskNodes& disks) {
    for (const auto& disk : disks) {
        std::cout << disk->diskId << '\t' << disk->totalSpace << '\t' << disk->diskType << '\t'
                  << disk->volumeName << '\n';
        for (const auto& volume : disk->chrArr) {
            std::cout << "  " << volume->diskId << '\t' << volume->totalSpace << '\t'
                      << volume->freeSpace << " free\t"
                      << (volume->diskMount.empty() ? "-" : volume->diskMount) << '\t'
                      << volume->volumeName << '\n';
        }
    }
}

// Each disk is checked before its volumes, and the first match wins, so a disk and a volume with
// the same ID resolve to the disk; nullptr when nothing matches.
std::shared_ptr<DiskAndVolume> findNode(const DiskNodes& disks, const std::string& id) {
    for (const auto& disk : disks) {
        if (disk->diskId == id) {
            return disk;
        }
        for (const auto& volume : disk->chrArr) {
            if (volume->diskId == id) {
                return volume;
            }
        }
    }
    return nullptr;
}

// Returns 2, so callers can write `return usage(...)`.
int usage(const std::string& message) {
    std::cerr << "tidewell-cli: " << message << '\n';
    return CliExit::kUsage;
}

} // namespace

DisksCommand::DisksCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand("disks", "List disks and volumes; eject, rename or "
                                                    "format one");
    // ACTION, ID and NAME are positional in that order, and ACTION must be one of the three words.
    command->add_option("ACTION", m_action, "eject, rename or format")
        ->check(CLI::IsMember({"eject", "rename", "format"}));
    command->add_option("ID", m_id, "Device identifier, as listed (sdb, sdb1)");
    command->add_option("NAME", m_name, "New name for rename");
    command->add_flag("--yes", m_yes, "Act; without it only say what would be done");
    command->add_flag("--json", m_json, "Print a JSON object");
    command->callback([this] { throw CliExit(run()); });
}

int DisksCommand::run() const {
    // An ID given without an ACTION does not narrow the listing.
    if (!m_action.empty()) {
        return act();
    }
    DiskInventoryReader scanner(DiskInventoryReader::Consumer::DiskManager);
    if (!scanner.getVolume()) {
        std::cerr << "tidewell-cli: " << scanner.error() << '\n';
        return 1;
    }
    if (m_json) {
        auto disks = nlohmann::ordered_json::array();
        for (const auto& disk : scanner.allValue()) {
            disks.push_back(diskJson(*disk));
        }
        std::cout << JsonText::dump({{"disks", std::move(disks)}}) << '\n';
    } else {
        printTree(scanner.allValue());
    }
    return 0;
}

int DisksCommand::act() const {
    if (m_id.empty()) {
        return usage("disks " + m_action + " needs the identifier of a disk or volume");
    }
    // The name is checked before the disks are read, so a rename with an ignored name fails
    // without scanning.
    if (m_action == "rename" && DiskOfferRules::isIgnoredName(m_name)) {
        return usage("disks rename needs a new name");
    }
    DiskInventoryReader scanner(DiskInventoryReader::Consumer::DiskManager);
    if (!scanner.getVolume()) {
        std::cerr << "tidewell-cli: " << scanner.error() << '\n';
        return 1;
    }
    // The identifier is matched as listed, for example "sdb" for a disk or "sdb1" for a volume.
    const auto node = findNode(scanner.allValue(), m_id);
    if (!node) {
        return usage("no disk or volume " + m_id);
    }
    const auto offers = DiskOfferRules::offers(*node);
    // Format is the fallback branch, since the option check admits only the three actions.
    const bool offered = m_action == "eject"    ? offers.eject
                         : m_action == "rename" ? offers.rename
                                                : offers.format;
    if (!offered) {
        const char* done = m_action == "eject"    ? "ejected"
                           : m_action == "rename" ? "renamed"
                                                  : "formatted";
        // An eject refusal gives no reason; rename and format add the rule, e.g. "sdb1 cannot be
        // renamed: only volumes ...".
        return usage(m_id + " cannot be " + done +
                     (m_action == "eject" ? ""
                                          : ": only volumes mounted under a removable-media "
                                            "folder can be, never the startup volume"));
    }
    // Label rules depend on the volume's file-system type; a non-empty result is the refusal text.
    if (m_action == "rename") {
        if (std::string refused = DiskLabelRules::check(node->m_identity.fsType, m_name);
            !refused.empty()) {
            return usage(refused);
        }
    }
    // The preview returns 0 without touching the device; a format preview also warns that the data
    // would be lost.
    if (!m_yes) {
        std::cout << "Would " << m_action << ' ' << m_id << " (" << node->volumeName << ")"
                  << (m_action == "rename" ? " to " + m_name : std::string())
                  << (m_action == "format" ? "; all its data would be lost" : "")
                  << ". Add --yes to do it.\n";
        return 0;
    }
    // Eject acts on the targets DiskOfferRules derives from the node, while rename and format act
    // on the node's own identity.
    const DiskUtility::Outcome outcome =
        m_action == "eject" ? DiskAndVolumeInfo::ejectAll(DiskOfferRules::ejectTargets(*node))
                            : (m_action == "rename"
                                   ? DiskAndVolumeInfo::renameDiskWithGuid(node->m_identity, m_name)
                                   : DiskAndVolumeInfo::reformat(node->m_identity));
    if (!outcome.succeeded) {
        std::cerr << "tidewell-cli: " << outcome.message << '\n';
        return 1;
    }
    // An empty success message prints as "Done.".
    std::cout << (outcome.message.empty() ? "Done." : outcome.message) << '\n';
    return 0;
}
