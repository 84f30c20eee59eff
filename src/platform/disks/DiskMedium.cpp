#include "platform/disks/DiskMedium.h"

#include "platform/base/Domains.h"

#include <fstream>
#include <string>

namespace {

std::optional<bool> readFlag(const std::string& file) {
    std::ifstream in(file);
    int flag = 0;
    if (in >> flag) {
        return flag != 0;
    }
    return std::nullopt;
}

} // namespace

std::optional<bool> DiskMedium::isRotational(std::string_view device) {
    if (device.empty() || device.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    // Not normalised: the device's entry is a link into the device tree, whose parent of a
    // partition is its disk.
    const std::string entry =
        Domains::system("/sys/dev/block").string() + "/" + std::string(device);
    if (auto flag = readFlag(entry + "/queue/rotational")) {
        return flag;
    }
    return readFlag(entry + "/../queue/rotational");
}
