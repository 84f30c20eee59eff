#pragma once

#include <array>

// The ten modules in sidebar order; the index is the module id used by the sidebar, the
// screens and ViewMan. Titles are shown as they stand (not localised); icon names are the
// image names exactly as stored.
struct ModuleInfo {
    const char* title;
    const char* icon;
    const char* activeIcon;
};

inline constexpr std::array<ModuleInfo, 10> kModules = {{
    {"System Status", "ic_status@2x.png", "ic_status_active@2x"},
    {"Junk Cleaner", "ic_system@2x.png", "ic_system_active@2x.png"},
    {"Uninstaller", "ic_app@2x", "ic_app_active@2x"},
    {"Duplicate File Cleaner", "ic_duplicate@2x", "ic_duplicate_active@2x"},
    {"Large/Old File Cleaner", "ic_large@2x", "ic_large_active@2x"},
    {"Disk Manager", "ic_disk@2x", "ic_disk_active@2x"},
    {"Memory Manager", "ic_quit@2x", "ic_quit_active@2x"},
    {"Startup Items Manager", "ic_startup@2x", "ic_startup_active@2x"},
    {"Internet Cleaner", "ic_internet@2x", "ic_internet_active@2x"},
    {"File Shredder", "ic_shredder@2x", "ic_shredder_active@2x"},
}};
