/*
 * Writes the parts as the files of one battery folder in a temporary tree, then reads the charge
 * of every power source that PowerSources::sources() finds.
 */
#include "FuzzInput.h"
#include "status/PowerSources.h"
#include "support/TempTree.h"

#include <array>
#include <string>

// One battery folder; the input holds its files in this order, cut at NUL bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static and reused, so each run overwrites the files of the previous one.
    static TempTree tree;
    static constexpr std::array kFiles = {"type",        "scope",      "present",
                                          "status",      "capacity",   "energy_now",
                                          "energy_full", "charge_now", "charge_full"};
    // Parts beyond the end of the input come back empty, so all nine files are written on every
    // run.
    const auto parts = FuzzInput(data, size).parts(kFiles.size());
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
        tree.write(std::string("sysroot/sys/class/power_supply/BAT0/") + kFiles[i], parts[i]);
    }
    for (const auto& source : PowerSources::sources()) {
        (void)PowerSources::charge(source);
    }
    return 0;
}
