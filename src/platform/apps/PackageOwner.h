#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Who installed an item, and so who must remove it.
struct PackageOwner {
    enum class Kind { Deb, Rpm, Flatpak, Snap, AppImage, None };

    Kind kind = Kind::None;
    std::string name;         // package, Flatpak app ID or snap name; empty for the others
    std::string installation; // Flatpak: "user" or "system"
    std::string version;
    std::optional<std::uint64_t> installedBytes; // as the package database records it
    std::vector<std::filesystem::path> files;    // what to size when no figure is recorded
    bool essential = false;                      // Essential, or of priority required or important

    static std::string_view kindName(Kind kind) {
        constexpr std::string_view names[] = {"deb", "rpm", "flatpak", "snap", "appimage", "none"};
        return names[static_cast<int>(kind)];
    }
};
