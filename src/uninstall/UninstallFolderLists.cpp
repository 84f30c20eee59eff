/*
 * Builds, as strings, the folder lists the uninstaller walks for applications, widgets and
 * plug-ins, each taking the user's base folders before the machine-wide ones. Nothing here checks
 * whether a folder exists, so callers may get folders that are missing.
 */
#include "uninstall/UninstallFolderLists.h"

#include "platform/base/Domains.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

#if defined(__aarch64__)
// Picked at compile time: every target other than aarch64 gets the x86_64 path.
constexpr const char* kMultiarchLib = "/usr/lib/aarch64-linux-gnu";
#else
constexpr const char* kMultiarchLib = "/usr/lib/x86_64-linux-gnu";
#endif

void addBelow(std::vector<std::string>& folders, const fs::path& root,
              std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // The names must stay relative, because joining an absolute name with / would replace
        // root.
        folders.push_back((root / name).string());
    }
}

void addSystem(std::vector<std::string>& folders, std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
        folders.push_back(Domains::system(path).string());
    }
}

} // namespace

std::vector<std::string> UninstallFolderLists::applicationPaths() {
    std::vector<std::string> folders;
    // User folders come before Local ones, each group in the order Domains returns it.
    for (const auto domain : {Domains::Domain::User, Domains::Domain::Local}) {
        for (const auto& folder : Domains::folders(Domains::Folder::Applications, domain)) {
            folders.push_back(folder.string());
        }
    }
    return folders;
}

std::vector<std::string> UninstallFolderLists::widgetPaths() {
    std::vector<std::string> folders;
    const auto kinds = {"gnome-shell/extensions", "plasma/plasmoids", "cinnamon/applets",
                        "cinnamon/desklets", "cinnamon/extensions"};
    addBelow(folders, Domains::dataHome(), kinds);
    for (const auto& dataDir : Domains::dataDirs()) {
        // Each root gets all five kinds, so with two data dirs the list holds 15 folders, with the
        // data home's five first.
        addBelow(folders, dataDir, kinds);
    }
    return folders;
}

std::vector<std::string> UninstallFolderLists::pluginPaths() {
    std::vector<std::string> folders;
    addBelow(folders, Domains::dataHome(),
             {"thumbnailers", "gstreamer-1.0/plugins", "nautilus-python/extensions",
              "nautilus/scripts", "nemo/actions", "hunspell"});
    addBelow(folders, Domains::configHome(), {"GIMP/2.10/plug-ins"});
    addBelow(folders, Domains::home(), {".mozilla/native-messaging-hosts"});
    addSystem(folders,
              {"/usr/share/thumbnailers", "/usr/lib/gimp/2.0/plug-ins", "/usr/share/hunspell",
               "/usr/share/ibus/component", "/usr/lib/mozilla/native-messaging-hosts"});
    // This is the last of the 14 plug-in folders, after the fixed system ones.
    folders.push_back(
        Domains::system(std::string(kMultiarchLib) + "/nautilus/extensions-4").string());
    return folders;
}
