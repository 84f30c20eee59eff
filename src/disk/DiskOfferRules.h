#pragma once

#include "system/DiskAndVolume.h"

#include <string>
#include <vector>

// Which actions the Disk Manager offers for a node, and what an eject acts on.
class DiskOfferRules {
public:
    struct Offers {
        bool eject = false;
        bool rename = false;
        bool format = false;
    };

    static Offers offers(const DiskAndVolume& node);
    // The volume the system runs from: mounted at "/". Never formatted, drawn apart.
    static bool isStartupVolume(const DiskAndVolume& node);
    // What an eject of the node acts on: the node itself when it has no children, else
    // each child in list order.
    static std::vector<DiskIdentity> ejectTargets(const DiskAndVolume& node);
    // A new name the rename flow ignores, leaving the field open: empty or one space.
    static bool isIgnoredName(const std::string& name);
};
