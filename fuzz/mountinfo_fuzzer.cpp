/*
 * Parses fuzz input as a mount table and, for each mount, runs the classifiers and looks up the
 * mount of a path just inside it.
 */
#include "FuzzInput.h"
#include "platform/disks/MountTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto mounts = MountTable::parse(FuzzInput(data, size).text());
    for (const auto& mount : mounts) {
        (void)MountTable::isStorage(mount);
        (void)MountTable::isRemovableMediaMount(mount.mountPoint);
        (void)MountTable::mountOf(mounts, mount.mountPoint + "/x");
    }
    return 0;
}
