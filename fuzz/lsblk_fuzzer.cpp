#include "FuzzInput.h"
#include "platform/LsblkDiskUtility.h"
#include "support/TempTree.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// An lsblk on PATH that answers with the current input, and a system bus that is not there,
// so the adapter parses our bytes and asks no one else.
TempTree& fakeSystem() {
    static TempTree tree;
    static const bool ready = [] {
        const auto lsblk = tree.write("bin/lsblk", "#!/bin/sh\nexec cat \"$0.json\"\n");
        std::filesystem::permissions(lsblk, std::filesystem::perms::owner_all);
        tree.setEnv("PATH", (tree.root() / "bin").string() + ":/usr/bin:/bin");
        tree.setEnv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (tree.root() / "no-bus").string());
        return true;
    }();
    (void)ready;
    return tree;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TempTree& tree = fakeSystem();
    tree.write("bin/lsblk.json", FuzzInput(data, size).text());
    const LsblkDiskUtility disks;
    (void)disks.list();
    (void)disks.containerList();
    return 0;
}
