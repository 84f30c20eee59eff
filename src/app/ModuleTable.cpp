#include "shell/ModuleTable.h"

#include "disk/DiskViewController.h"
#include "duplicates/DuplicateViewController.h"
#include "internet/InternetViewController.h"
#include "junk/FastCleanViewController.h"
#include "largefiles/LagFileViewController.h"
#include "memory/TaskManagerViewController.h"
#include "shredder/FileShareController.h"
#include "startup/StartupItemsViewController.h"
#include "status/SystemStartViewController.h"
#include "uninstall/UninstallViewController.h"

namespace {

template <typename Screen> std::unique_ptr<ViewDelegate> make() {
    return std::make_unique<Screen>();
}

} // namespace

const std::vector<ModuleTable::Row>& ModuleTable::rows() {
    static const std::vector<Row> table = {
        {{"System Status", "ic_status@2x.png", "ic_status_active@2x"},
         make<SystemStartViewController>},
        {{"Junk Cleaner", "ic_system@2x.png", "ic_system_active@2x.png"},
         make<FastCleanViewController>},
        {{"Uninstaller", "ic_app@2x", "ic_app_active@2x"}, make<UninstallViewController>},
        {{"Duplicate File Cleaner", "ic_duplicate@2x", "ic_duplicate_active@2x"},
         make<DuplicateViewController>},
        {{"Large/Old File Cleaner", "ic_large@2x", "ic_large_active@2x"},
         make<LagFileViewController>},
        {{"Disk Manager", "ic_disk@2x", "ic_disk_active@2x"}, make<DiskViewController>},
        {{"Memory Manager", "ic_quit@2x", "ic_quit_active@2x"}, make<TaskManagerViewController>},
        {{"Startup Items Manager", "ic_startup@2x", "ic_startup_active@2x"},
         make<StartupItemsViewController>},
        {{"Internet Cleaner", "ic_internet@2x", "ic_internet_active@2x"},
         make<InternetViewController>},
        {{"File Shredder", "ic_shredder@2x", "ic_shredder_active@2x"}, make<FileShareController>},
    };
    return table;
}

std::unique_ptr<ViewDelegate> ModuleTable::makeScreen(int viewID) {
    if (viewID < 0 || viewID >= count()) {
        return nullptr;
    }
    std::unique_ptr<ViewDelegate> screen = rows()[static_cast<std::size_t>(viewID)].makeScreen();
    screen->setViewID(viewID);
    return screen;
}
