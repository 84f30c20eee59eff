#include "junk/JunkCatalogue.h"

#include "common/Log.h"
#include "junk/TCDiskVolums.h"
#include "platform/Domains.h"
#include "platform/MountTable.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using Kind = JunkCatalogue::Kind;

namespace {

struct Exclusion {
    Kind kind;
    std::string_view name;
    std::string_view reason;
};

// Entries that look like junk by where they lie but are not safe to delete.
constexpr Exclusion kExclusions[] = {
    {Kind::UserCache, "obexd", "files received over Bluetooth are saved here"},
    {Kind::UserCache, "sessions", "saved desktop sessions (Xfce), a user setting"},
    {Kind::UserCache, "evolution", "offline mail that may not have reached the server yet"},
    {Kind::UserCache, "libvirt", "logs and sockets of the user's running virtual machines"},
    {Kind::UserCache, "kioexec", "copies of remote files that are open for editing"},
    {Kind::UserCache, "pypoetry", "project virtual environments, not rebuilt by themselves"},
    {Kind::UserCache, "ms-playwright",
     "browsers installed for tests, not fetched again by themselves"},
    {Kind::UserCache, "puppeteer", "a browser installed for tests, not fetched again by itself"},
    {Kind::UserCache, "Cypress", "the test runner's own program, not fetched again by itself"},
    {Kind::SandboxCache, "tmp", "the application's /var/tmp, which it may be using"},
};

bool endsWith(std::string_view name, std::string_view suffix) {
    return name.size() > suffix.size() && name.ends_with(suffix);
}

// syslog.1, dpkg.log.2.gz, auth.log.old, apt/eipp.log.xz
bool isRotatedLogName(std::string_view name) {
    for (const auto suffix : {".gz", ".xz", ".bz2", ".zst", ".old"}) {
        if (endsWith(name, suffix)) {
            return true;
        }
    }
    const auto dot = name.rfind('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < name.size() &&
           std::all_of(name.begin() + static_cast<long>(dot) + 1, name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool isExcluded(Kind kind, std::string_view name) {
    return std::any_of(std::begin(kExclusions), std::end(kExclusions),
                       [&](const Exclusion& exclusion) {
                           return exclusion.kind == kind && exclusion.name == name;
                       });
}

// The folders in a folder, by name, so that listings come out the same every time.
std::vector<fs::path> subfolders(const fs::path& folder) {
    std::vector<fs::path> folders;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_directory(error) && !entry.is_symlink(error)) {
            folders.push_back(entry.path());
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::string userName() {
    const passwd* entry = ::getpwuid(::getuid());
    if (entry != nullptr && entry->pw_name != nullptr) {
        return entry->pw_name;
    }
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "";
}

fs::path temporaryFolder() {
    const char* value = std::getenv("TMPDIR");
    return value != nullptr && value[0] == '/' ? fs::path(value) : Domains::system("/tmp");
}

std::vector<JunkCatalogue::Root> systemJunk() {
    std::vector<JunkCatalogue::Root> roots = {
        {Domains::system("/var/cache/apt/archives"), Kind::PackageArchive},
        {Domains::cacheHome(), Kind::UserCache},
        {Domains::system("/var/crash"), Kind::CrashReport},
        {Domains::system("/var/lib/systemd/coredump"), Kind::CrashReport},
        {Domains::system("/var/log"), Kind::RotatedLog},
    };
    for (const auto& folder : subfolders(Domains::system("/var/log"))) {
        roots.push_back({folder, Kind::RotatedLog});
    }
    return roots;
}

// Each entry of each sandboxed application's cache folder is a root of its own.
std::vector<JunkCatalogue::Root> applicationJunk() {
    std::vector<fs::path> caches;
    for (const auto& app : subfolders(Domains::home() / ".var/app")) {
        caches.push_back(app / "cache");
    }
    for (const auto& snap : subfolders(Domains::home() / "snap")) {
        caches.push_back(snap / "common/.cache");
    }
    std::vector<JunkCatalogue::Root> roots;
    for (const auto& cache : caches) {
        std::vector<fs::path> entries;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(cache, error)) {
            if (!isExcluded(Kind::SandboxCache, entry.path().filename().string())) {
                entries.push_back(entry.path());
            }
        }
        std::sort(entries.begin(), entries.end());
        for (const auto& entry : entries) {
            Log::write("-------%s", entry.c_str());
            roots.push_back({entry, Kind::AppCache});
        }
    }
    return roots;
}

std::vector<JunkCatalogue::Root> emailJunk() {
    const fs::path temporary = temporaryFolder();
    const std::string user = userName();
    std::vector<JunkCatalogue::Root> roots = {
        {temporary / ("mozilla_" + user + "0"), Kind::MailAttachment}};
    const std::string evolution = "evolution-" + user + "-";
    for (const auto& folder : subfolders(temporary)) {
        if (folder.filename().string().starts_with(evolution)) {
            roots.push_back({folder, Kind::MailAttachment});
        }
    }
    return roots;
}

// A trash folder on a removable volume is used only when it is a real folder of ours,
// never a link a stranger's disk could point anywhere.
bool isOwnRealFolder(const fs::path& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid();
}

void addVolumeTrash(const fs::path& top, std::vector<fs::path>& folders) {
    const std::string uid = std::to_string(::getuid());
    struct stat shared {};
    const fs::path sharedTrash = top / ".Trash";
    if (::lstat(sharedTrash.c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) != 0 && isOwnRealFolder(sharedTrash / uid)) {
        folders.push_back(sharedTrash / uid / "files");
    }
    if (isOwnRealFolder(top / (".Trash-" + uid))) {
        folders.push_back(top / (".Trash-" + uid) / "files");
    }
}

} // namespace

std::vector<fs::path> JunkCatalogue::trashFolders() {
    std::vector<fs::path> folders;
    const fs::path homeTrash = Domains::dataHome() / "Trash/files";
    bool homeAdded = false;
    const TCDiskVolums volumes;
    for (const auto& volume : volumes.volumes()) {
        const fs::path mountPoint =
            fs::path("/") / fs::path(volume.volRootDir).lexically_relative(Domains::sysroot());
        if (MountTable::isRemovableMediaMount(mountPoint.string())) {
            addVolumeTrash(volume.volRootDir, folders);
        } else if (!homeAdded) {
            folders.push_back(homeTrash);
            homeAdded = true;
        }
    }
    if (!homeAdded) {
        // Without a readable mount table the home Trash is still there.
        folders.push_back(homeTrash);
    }
    return folders;
}

std::vector<JunkCatalogue::Root> JunkCatalogue::roots(int category) {
    switch (category) {
    case 0:
        return systemJunk();
    case 1:
        return applicationJunk();
    case 2:
        return emailJunk();
    case 3:
        return {{Domains::dataHome() / "MobileSync/Backup", Kind::DeviceBackup}};
    case 4: {
        std::vector<Root> roots;
        for (auto& folder : trashFolders()) {
            roots.push_back({std::move(folder), Kind::Trash});
        }
        return roots;
    }
    default:
        return {};
    }
}

bool JunkCatalogue::isOffered(const Root& root, std::string_view name, const struct stat& entry,
                              dev_t rootDevice) {
    const bool special = S_ISSOCK(entry.st_mode) || S_ISFIFO(entry.st_mode) ||
                         S_ISCHR(entry.st_mode) || S_ISBLK(entry.st_mode);
    if (special || (S_ISDIR(entry.st_mode) && entry.st_dev != rootDevice) ||
        isExcluded(root.kind, name)) {
        return false;
    }
    switch (root.kind) {
    case Kind::PackageArchive:
        return S_ISREG(entry.st_mode) && endsWith(name, ".deb");
    case Kind::RotatedLog:
        return S_ISREG(entry.st_mode) && isRotatedLogName(name);
    default:
        return true;
    }
}
