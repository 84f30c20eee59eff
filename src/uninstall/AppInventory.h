#pragma once

#include "platform/desktop/DesktopEntryReader.h"
#include "uninstall/RelatedAppFilesScanner.h"

#include <filesystem>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

// Finds the items of one kind folder by folder: applications (desktop entries and AppImages,
// in nested folders too), widgets (extension folders) or plug-ins (the entries of the plug-in
// folders), with their owners. An application is listed once however many entries export
// it; entries hidden from menus or from the current desktop, and applications the desktop cannot do
// without, are left out. Sizes are left for later.
class AppInventory {
public:
    using Items = RelatedAppFilesScanner::Items;

    // appFlag: 0 applications, 1 widgets, 2 plug-ins.
    explicit AppInventory(int appFlag)
        : m_appFlag(appFlag), m_desktops(DesktopEntryReader::currentDesktops()) {}

    // The items of one folder not listed from an earlier folder, in discovery order.
    Items walk(const std::string& folder, const std::stop_token& stop = {});

    static std::vector<std::string> folders(int appFlag);
    // Every folder of the kind, in order.
    static Items listAll(int appFlag, const std::stop_token& stop = {});
    // The desktop's own shell, settings and file manager.
    static bool isDesktopCore(const std::string& id);

private:
    void collectApplications(const std::filesystem::path& folder,
                             std::vector<std::filesystem::path>& found,
                             const std::stop_token& stop);
    void collectEntries(const std::filesystem::path& folder,
                        std::vector<std::filesystem::path>& found) const;
    bool isShown(const std::filesystem::path& path);
    bool isNew(const AppItem& item);

    int m_appFlag;
    std::vector<std::string> m_desktops;
    std::set<std::string> m_seenIds;
    std::set<std::string> m_seenFiles;
};
