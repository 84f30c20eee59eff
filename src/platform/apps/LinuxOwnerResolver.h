#pragma once

#include "platform/apps/OwnerResolver.h"

#include <map>
#include <string>

// Owners on Linux: Flatpak and Snap exports by their keys and folders, AppImages by their
// file, packages by the dpkg database (dpkg-query), else rpm. Programs come from PATH.
class LinuxOwnerResolver : public OwnerResolver {
public:
    std::vector<PackageOwner> resolve(const std::vector<std::filesystem::path>& items) override;

    // The packages that own paths, from `dpkg-query -S` output ("pkg1, pkg2: /path").
    static std::map<std::string, std::string> parseDpkgSearch(const std::string& out);
    // Both spellings of a path on a merged-/usr system: /bin/ls and /usr/bin/ls.
    static std::vector<std::string> spellings(const std::string& path);

private:
    void resolvePackages(const std::vector<std::filesystem::path>& items,
                         std::vector<PackageOwner>& owners);
    void addDebOwners(const std::vector<std::string>& paths, std::vector<PackageOwner*>& owners);
    void addRpmOwner(const std::string& path, PackageOwner& owner);
};
