#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

// The Linux folders that play the roles of the standard folders: user folders from HOME and
// the XDG base-directory variables (unset, empty or relative values fall back to their
// defaults), machine-wide folders below the system root (TIDEWELL_SYSROOT, default "/"), so
// that tests and demonstrations can run on a fixture tree.
class Domains {
public:
    enum class Folder {
        Caches,
        Preferences,
        Logs,
        SavedApplicationState,
        ApplicationSupport,
        Downloads,
        Trash,
        Applications,
    };
    enum class Domain { User, Local };

    // The folders with a role in a domain, most important first; empty when the role has no
    // folder there (no machine-wide Downloads, for example).
    static std::vector<std::filesystem::path> folders(Folder folder, Domain domain);

    static std::filesystem::path home();
    static std::filesystem::path configHome();
    static std::filesystem::path cacheHome();
    static std::filesystem::path dataHome();
    static std::filesystem::path stateHome();
    static std::vector<std::filesystem::path> dataDirs();
    static std::vector<std::filesystem::path> configDirs();
    // The Downloads entry of user-dirs.dirs, else ~/Downloads.
    static std::filesystem::path downloads();
    // The user's own folders (desktop, documents, downloads, music, pictures, public share,
    // templates, videos): what user-dirs.dirs names, and the usual names below home too.
    static std::vector<std::filesystem::path> userFolders();

    static std::filesystem::path sysroot();
    // An absolute system path below the system root: system("/var/cache").
    static std::filesystem::path system(std::string_view absolutePath);
};
