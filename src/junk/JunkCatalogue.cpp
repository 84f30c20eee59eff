#include "junk/JunkCatalogue.h"

#include "common/Log.h"
#include "junk/DiskVolumes.h"
#include "junk/JunkRootFolder.h"
#include "platform/base/DirectoryReader.h"
#include "platform/base/Domains.h"
#include "platform/base/UniqueFd.h"
#include "platform/disks/MountTable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;
using Kind = JunkCatalogue::Kind;

namespace {

using Offer = JunkCatalogue::Offer;

// Log folders that hold no rotated logs to take: the audit trail, the journal, and
// databases' own files.
constexpr std::string_view kKeptLogFolders[] = {"audit", "journal", "mysql", "postgresql"};

// Per-user package caches, each offered whole: FOLDER below the home, and its ENTRY.
constexpr std::pair<std::string_view, std::string_view> kPackageCaches[] = {
    {".npm", "_cacache"}, {".cargo/registry", "cache"}, {".gradle", "caches"}};

bool endsWith(std::string_view name, std::string_view suffix) {
    return name.size() > suffix.size() && name.ends_with(suffix);
}

constexpr std::string_view kCompressions[] = {".gz", ".xz", ".bz2", ".zst"};
// Logs that syslog daemons name without an extension.
constexpr std::string_view kPlainLogNames[] = {
    "syslog", "messages", "secure", "maillog", "cron", "spooler", "debug", "dmesg", "wtmp",
    "btmp",   "faillog",  "boot",   "kern",    "auth", "daemon",  "user",  "mail",  "warn"};
constexpr std::string_view kLevelSuffixes[] = {".err", ".info", ".warn", ".crit"};

bool allOf(std::string_view text, int (*test)(int)) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [test](char c) { return test(c) != 0; });
}

bool isPlainLogName(std::string_view name) {
    return std::find(std::begin(kPlainLogNames), std::end(kPlainLogNames), name) !=
           std::end(kPlainLogNames);
}

// dpkg.log, Xorg.0.log, syslog, mail.err, Samba's log.smbd; not log.10.0.0.5 (a client's
// live log) or mysql-bin.
bool isLogName(std::string_view name) {
    if (name.empty() || name.front() == '.') {
        return false;
    }
    if (endsWith(name, ".log") || isPlainLogName(name)) {
        return true;
    }
    for (const auto level : kLevelSuffixes) {
        if (endsWith(name, level) && isPlainLogName(name.substr(0, name.size() - level.size()))) {
            return true;
        }
    }
    return name.starts_with("log.") && allOf(name.substr(4), ::isalpha);
}

// A rotation number as logrotate and savelog write it: small, without leading zeros.
bool isRotationNumber(std::string_view text) {
    return allOf(text, ::isdigit) && text.size() <= 3 && (text == "0" || text.front() != '0');
}

// NAME.N, NAME.old and NAME-YYYYMMDD, each possibly compressed, where NAME is a log's name.
bool isRotatedLogName(std::string_view name) {
    for (const auto suffix : kCompressions) {
        if (endsWith(name, suffix)) {
            name.remove_suffix(suffix.size());
            break;
        }
    }
    if (endsWith(name, ".old")) {
        return isLogName(name.substr(0, name.size() - 4));
    }
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos && isRotationNumber(name.substr(dot + 1))) {
        return isLogName(name.substr(0, dot));
    }
    const auto dash = name.rfind('-');
    return dash != std::string_view::npos && name.size() - dash - 1 == 8 &&
           allOf(name.substr(dash + 1), ::isdigit) && isLogName(name.substr(0, dash));
}

bool isFolderEntry(int folderFd, const DirectoryReader::Entry& entry) {
    struct stat info {};
    return entry.type == DT_DIR ||
           (entry.type == DT_UNKNOWN &&
            ::fstatat(folderFd, entry.name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(info.st_mode));
}

// The folders in a folder, links left out, by name so that listings come out the same every
// time. Each becomes a root whose entries may be removed: the scan opens it again and checks
// it on its descriptor.
std::vector<fs::path> subfolders(const fs::path& folder) {
    std::vector<fs::path> folders;
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        return folders;
    }
    DirectoryReader reader(fd.get());
    while (const DirectoryReader::Entry* entry = reader.next()) {
        if (isFolderEntry(fd.get(), *entry)) {
            folders.push_back(folder / entry->name);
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

bool isBelow(const fs::path& folder, const fs::path& top) {
    const fs::path relative = folder.lexically_relative(top);
    return !relative.empty() && *relative.begin() != "..";
}

// A folder of the user's: below the home no link is followed, elsewhere only its own name
// must not be one.
JunkCatalogue::Root userRoot(fs::path folder, Kind kind) {
    const fs::path home = Domains::home();
    fs::path anchor = isBelow(folder, home) ? home : fs::path();
    return {std::move(folder), kind, std::move(anchor)};
}

JunkCatalogue::Root systemRoot(std::string_view absolutePath, Kind kind) {
    return {Domains::system(absolutePath), kind, Domains::sysroot()};
}

void addPackageArchives(std::vector<JunkCatalogue::Root>& roots) {
    roots.push_back(systemRoot("/var/cache/apt/archives", Kind::PackageArchive));
    for (const auto& repository : subfolders(Domains::system("/var/cache/dnf"))) {
        roots.push_back({repository / "packages", Kind::PackageArchive, Domains::sysroot()});
    }
    // zypper keeps packages per repository, and below that per architecture.
    for (const auto& repository : subfolders(Domains::system("/var/cache/zypp/packages"))) {
        roots.push_back({repository, Kind::PackageArchive, Domains::sysroot()});
        for (const auto& architecture : subfolders(repository)) {
            roots.push_back({architecture, Kind::PackageArchive, Domains::sysroot()});
        }
    }
}

void addUserCaches(std::vector<JunkCatalogue::Root>& roots) {
    const fs::path cache = Domains::cacheHome();
    roots.push_back(userRoot(cache, Kind::UserCache));
    for (const auto entry : JunkCacheRules::splitEntries()) {
        auto root = userRoot(cache / entry, Kind::AppCache);
        root.entry = entry;
        roots.push_back(std::move(root));
    }
    for (const auto& [folder, entry] : kPackageCaches) {
        auto root = userRoot(Domains::home() / folder, Kind::PackageCache);
        root.entry = entry;
        roots.push_back(std::move(root));
    }
    roots.push_back(
        userRoot(Domains::dataHome() / "Steam/steamapps/shadercache", Kind::ShaderCache));
}

void addLogs(std::vector<JunkCatalogue::Root>& roots) {
    roots.push_back(systemRoot("/var/log", Kind::RotatedLog));
    for (const auto& folder : subfolders(Domains::system("/var/log"))) {
        const std::string name = folder.filename().string();
        if (std::find(std::begin(kKeptLogFolders), std::end(kKeptLogFolders), name) ==
            std::end(kKeptLogFolders)) {
            roots.push_back({folder, Kind::RotatedLog, Domains::sysroot()});
        }
    }
}

std::vector<JunkCatalogue::Root> systemJunk() {
    std::vector<JunkCatalogue::Root> roots;
    addPackageArchives(roots);
    addUserCaches(roots);
    roots.push_back(systemRoot("/var/crash", Kind::CrashReport));
    roots.push_back(systemRoot("/var/lib/systemd/coredump", Kind::CoreDump));
    addLogs(roots);
    return roots;
}

// The entries of a sandboxed application's cache folder, read from the folder once it has
// passed the checks of a user root; by name.
std::vector<std::string> sandboxCacheEntries(const fs::path& cache) {
    const UniqueFd fd = JunkRootFolder::open(userRoot(cache, Kind::SandboxCache));
    if (!fd.valid()) {
        return {};
    }
    auto names = DirectoryReader::names(fd.get());
    std::sort(names.begin(), names.end());
    return names;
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
        for (const auto& name : sandboxCacheEntries(cache)) {
            if (JunkCacheRules::forEntry(name, false) == Offer::No) {
                continue;
            }
            const fs::path entry = cache / name;
            Log::write("-------%s", entry.c_str());
            auto root = userRoot(entry, Kind::AppCache);
            root.entry = name;
            roots.push_back(std::move(root));
        }
    }
    return roots;
}

std::vector<JunkCatalogue::Root> emailJunk() {
    const fs::path temporary = temporaryFolder();
    const std::string user = userName();
    // The temporary folder is shared: what lies in it is checked as a root of the user's.
    std::vector<JunkCatalogue::Root> roots = {
        {temporary / ("mozilla_" + user + "0"), Kind::MailAttachment, temporary}};
    const std::string evolution = "evolution-" + user + "-";
    for (const auto& folder : subfolders(temporary)) {
        if (folder.filename().string().starts_with(evolution)) {
            roots.push_back({folder, Kind::MailAttachment, temporary});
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

// The volume's trash folders; the scan checks them again on their descriptors, with the
// volume's top as the anchor.
void addVolumeTrash(const fs::path& top, std::vector<JunkCatalogue::Root>& roots) {
    const std::string uid = std::to_string(::getuid());
    struct stat shared {};
    const fs::path sharedTrash = top / ".Trash";
    if (::lstat(sharedTrash.c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) != 0 && isOwnRealFolder(sharedTrash / uid)) {
        roots.push_back({sharedTrash / uid / "files", Kind::Trash, top});
    }
    if (isOwnRealFolder(top / (".Trash-" + uid))) {
        roots.push_back({top / (".Trash-" + uid) / "files", Kind::Trash, top});
    }
}

std::vector<JunkCatalogue::Root> trashRoots() {
    std::vector<JunkCatalogue::Root> roots;
    const auto homeTrash = userRoot(Domains::dataHome() / "Trash/files", Kind::Trash);
    bool homeAdded = false;
    const DiskVolumes volumes;
    for (const auto& volume : volumes.volumes()) {
        const fs::path mountPoint =
            fs::path("/") / fs::path(volume.volRootDir).lexically_relative(Domains::sysroot());
        if (MountTable::isRemovableMediaMount(mountPoint.string())) {
            addVolumeTrash(volume.volRootDir, roots);
        } else if (!homeAdded) {
            roots.push_back(homeTrash);
            homeAdded = true;
        }
    }
    if (!homeAdded) {
        // Without a readable mount table the home Trash is still there.
        roots.push_back(homeTrash);
    }
    return roots;
}

} // namespace

std::vector<fs::path> JunkCatalogue::trashFolders() {
    std::vector<fs::path> folders;
    for (auto& root : trashRoots()) {
        folders.push_back(std::move(root.folder));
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
        return {userRoot(Domains::dataHome() / "MobileSync/Backup", Kind::DeviceBackup)};
    case 4:
        return trashRoots();
    default:
        return {};
    }
}

JunkCatalogue::Offer JunkCatalogue::offer(const Root& root, std::string_view name, mode_t mode,
                                          bool plasmaSession) {
    if (S_ISSOCK(mode) || S_ISFIFO(mode) || S_ISCHR(mode) || S_ISBLK(mode)) {
        return Offer::No;
    }
    switch (root.kind) {
    case Kind::PackageArchive:
        return S_ISREG(mode) && (endsWith(name, ".deb") || endsWith(name, ".rpm")) ? Offer::Ticked
                                                                                   : Offer::No;
    case Kind::RotatedLog:
        return S_ISREG(mode) && isRotatedLogName(name) ? Offer::Ticked : Offer::No;
    case Kind::CoreDump:
        // systemd writes a dump under a hidden name first.
        return name.starts_with(".#") ? Offer::No : Offer::Unticked;
    case Kind::UserCache:
        // A split entry is a root of its own.
        return JunkCacheRules::isSplit(name) ? Offer::No
                                             : JunkCacheRules::forEntry(name, plasmaSession);
    case Kind::AppCache:
        return JunkCacheRules::forEntryOf(root.entry, name, plasmaSession);
    case Kind::PackageCache:
        return name == root.entry ? Offer::Unticked : Offer::No;
    case Kind::ShaderCache:
        return Offer::Unticked;
    default:
        return Offer::Ticked;
    }
}
