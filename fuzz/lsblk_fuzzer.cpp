/*
 * Feeds fuzz input to LsblkDiskUtility as the output of a child that started and exited with
 * status 0, then lists disks and containers.
 */
#include "FuzzInput.h"
#include "platform/disks/LsblkDiskUtility.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ChildProcess::Result answer;
    answer.started = true;
    answer.status = 0;
    answer.out = FuzzInput(data, size).text();
    const LsblkDiskUtility disks([&answer] { return answer; });
    (void)disks.list();
    (void)disks.containerList();
    return 0;
}
