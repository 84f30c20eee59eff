/*
 * Builds the rows of the module list, each pairing a title and two icon names with a factory that
 * constructs its screen when called. Screens that delete receive the shared PrivilegedRemoval by
 * reference, so it must outlive every factory and screen; main keeps it in a static for that
 * reason.
 */
#include "app/ModuleTable.h"

#include "disk/gui/DiskViewController.h"
#include "duplicates/gui/DuplicateViewController.h"
#include "internet/gui/InternetViewController.h"
#include "junk/gui/FastCleanViewController.h"
#include "largefiles/gui/LargeFileViewController.h"
#include "memory/gui/TaskManagerViewController.h"
#include "shredder/gui/ShredderViewController.h"
#include "startup/gui/StartupItemsViewController.h"
#include "status/gui/SystemStartViewController.h"
#include "uninstall/gui/UninstallViewController.h"

namespace {

// Factory for a screen built with its default constructor.
template <typename Screen> std::function<std::unique_ptr<ViewDelegate>()> make() {
    return [] {
        return std::make_unique<Screen>();
    };
}

// A screen that deletes gets the removal handle.
template <typename Screen>
std::function<std::unique_ptr<ViewDelegate>()> make(PrivilegedRemoval& removal) {
    // Captures removal by reference, so every screen built from this factory shares the one
    // handle.
    return [&removal] {
        return std::make_unique<Screen>(removal);
    };
}

} // namespace

// Ten rows; System Status, Disk Manager and Memory Manager are the only ones built without the
// removal handle.
std::vector<ModuleList::Row> ModuleTable::rows(PrivilegedRemoval& removal) {
    return {
        {{"System Status", "ic_status@2x.png", "ic_status_active@2x"},
         make<SystemStartViewController>()},
        {{"Junk Cleaner", "ic_system@2x.png", "ic_system_active@2x.png"},
         make<FastCleanViewController>(removal)},
        {{"Uninstaller", "ic_app@2x", "ic_app_active@2x"}, make<UninstallViewController>(removal)},
        {{"Duplicate File Cleaner", "ic_duplicate@2x", "ic_duplicate_active@2x"},
         make<DuplicateViewController>(removal)},
        {{"Large/Old File Cleaner", "ic_large@2x", "ic_large_active@2x"},
         make<LargeFileViewController>(removal)},
        {{"Disk Manager", "ic_disk@2x", "ic_disk_active@2x"}, make<DiskViewController>()},
        {{"Memory Manager", "ic_quit@2x", "ic_quit_active@2x"}, make<TaskManagerViewController>()},
        {{"Startup Items Manager", "ic_startup@2x", "ic_startup_active@2x"},
         make<StartupItemsViewController>(removal)},
        {{"Internet Cleaner", "ic_internet@2x", "ic_internet_active@2x"},
         make<InternetViewController>(removal)},
        {{"File Shredder", "ic_shredder@2x", "ic_shredder_active@2x"},
         make<ShredderViewController>(removal)},
    };
}
