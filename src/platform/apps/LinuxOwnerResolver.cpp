/*
 * Finds, for each item path, who installed it. resolve first reads .desktop entries and AppImage
 * files to spot Flatpak, Snap and AppImage owners. SandboxOwners runs `flatpak list` and `snap
 * list` at most once each per resolve call. Every item still unowned that lies under the system
 * root but outside home is then asked of dpkg-query in one batch. Paths that dpkg does not claim
 * are asked of rpm one at a time. Owners are filled in place in a vector that runs parallel to the
 * items, and an item nobody claims keeps Kind::None.
 */
#include "platform/apps/LinuxOwnerResolver.h"

#include "platform/base/ChildProcess.h"
#include "platform/base/CommandValues.h"
#include "platform/base/Domains.h"
#include "platform/desktop/DesktopEntryReader.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// lexically_relative compares text only, without resolving links. A path equal to the folder gives
// "." and counts as below; one outside it starts with "..". The result is empty when one path is
// absolute and the other relative.
bool isBelow(const fs::path& path, const fs::path& folder) {
    const auto relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// Case is ignored, so "Tool.AppImage" and "tool.appimage" both match.
bool hasAppImageExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    return extension == ".appimage";
}

fs::path flatpakUserDir() {
    const char* value = std::getenv("FLATPAK_USER_DIR");
    // Only an absolute value of the variable is used; any other value falls back to the default
    // folder.
    return value != nullptr && *value == '/' ? fs::path(value) : Domains::dataHome() / "flatpak";
}

fs::path flatpakSystemDir() {
    const char* value = std::getenv("FLATPAK_SYSTEM_DIR");
    return value != nullptr && *value == '/' ? fs::path(value)
                                             : Domains::system("/var/lib/flatpak");
}

// Empty fields between tabs are kept, so column positions stay fixed: "a\t\tb" gives three fields.
// A trailing empty field is dropped by getline.
std::vector<std::string> tabFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) {
        fields.push_back(field);
    }
    return fields;
}

// "ID\tVERSION\tINSTALLATION" lines of `flatpak list`, keyed by "installation/ID".
std::map<std::string, std::string> flatpakVersions() {
    std::map<std::string, std::string> versions;
    const auto listed = ChildProcess::run(
        {"flatpak", "list", "--app", "--columns=application,version,installation"});
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        const auto fields = tabFields(line);
        if (fields.size() >= 3) {
            // "org.foo.App\t1.2\tuser" is stored under the key "user/org.foo.App", which is the
            // key flatpak() looks up.
            versions[fields[2] + "/" + fields[0]] = fields[1];
        }
    }
    return versions;
}

// Columns of `snap list`: Name Version Rev Tracking Publisher Notes.
std::map<std::string, std::string> snapVersions() {
    std::map<std::string, std::string> versions;
    std::istringstream lines(ChildProcess::run({"snap", "list"}).out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name, version;
        // The header line, whose first word is "Name", is skipped. A line with fewer than two
        // words fails extraction and is skipped too.
        if (words >> name >> version && name != "Name") {
            versions[name] = version;
        }
    }
    return versions;
}

std::vector<fs::path> snapFiles(const std::string& name) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator(Domains::system("/var/lib/snapd/snaps"), error)) {
        const std::string file = entry.path().filename().string();
        // Files that start with the name plus '_' and end in .snap are kept: "foo" matches
        // "foo_12.snap" but not "foobar_1.snap".
        if (file.starts_with(name + "_") && file.ends_with(".snap")) {
            files.push_back(entry.path());
        }
    }
    return files;
}

// Each version list is fetched at most once, when first needed, so a resolve over many entries
// runs each listing command at most once.
class SandboxOwners {
public:
    // The Flatpak, Snap or AppImage that exported an entry, or nothing.
    std::optional<PackageOwner> ofEntry(const DesktopEntry& entry) {
        const fs::path& file = entry.file;
        const std::string folder = file.parent_path().string();
        // An entry without a flatpakId that lies under .../exports/share/applications takes its
        // file stem as the ID, so "org.foo.App.desktop" gives "org.foo.App". The installation is
        // "user" when the file lies below the user's Flatpak folder.
        if (!entry.flatpakId.empty() || folder.ends_with("/exports/share/applications")) {
            return flatpak(entry.flatpakId.empty() ? file.stem().string() : entry.flatpakId,
                           isBelow(file, flatpakUserDir()));
        }
        if (!entry.snapInstanceName.empty() ||
            isBelow(file, Domains::system("/var/lib/snapd/desktop"))) {
            const std::string stem = file.stem().string();
            // Without an instance name, the stem's text before the first '_' is used, so "foo_bar"
            // gives "foo".
            return snap(entry.snapInstanceName.empty() ? stem.substr(0, stem.find('_'))
                                                       : entry.snapInstanceName);
        }
        const fs::path program = entry.program();
        // Only an absolute program path that ends in .appimage counts as naming the image itself.
        const bool namesImage = program.is_absolute() && hasAppImageExtension(program);
        if (entry.appImageIntegration || namesImage) {
            // The entry's program goes with it only when it is the image itself: an
            // integration entry may start a shared program or a bare command name.
            PackageOwner owner = appImage(program);
            if (!namesImage) {
                owner.files.clear();
            }
            owner.version = entry.appImageVersion;
            return owner;
        }
        return std::nullopt;
    }

    static PackageOwner appImage(const fs::path& file) {
        PackageOwner owner;
        owner.kind = PackageOwner::Kind::AppImage;
        owner.files = {file};
        return owner;
    }

private:
    PackageOwner flatpak(const std::string& id, bool user) {
        if (!m_flatpakVersions) {
            m_flatpakVersions = flatpakVersions();
        }
        PackageOwner owner;
        owner.kind = PackageOwner::Kind::Flatpak;
        owner.name = id;
        owner.installation = user ? "user" : "system";
        // operator[] inserts an empty version for an ID the list lacks, so an unlisted app gets an
        // empty version.
        owner.version = (*m_flatpakVersions)[owner.installation + "/" + id];
        // An id that is no id names no folder: "../.." would size the whole disk.
        if (CommandValues::isFlatpakAppId(id)) {
            owner.files = {(user ? flatpakUserDir() : flatpakSystemDir()) / "app" / id};
        }
        return owner;
    }

    PackageOwner snap(const std::string& name) {
        if (!m_snapVersions) {
            m_snapVersions = snapVersions();
        }
        PackageOwner owner;
        owner.kind = PackageOwner::Kind::Snap;
        owner.name = name;
        owner.version = (*m_snapVersions)[name];
        // The same name check as for Flatpak IDs guards the file search, so an invalid name
        // collects no files.
        if (CommandValues::isSnapName(name)) {
            owner.files = snapFiles(name);
        }
        return owner;
    }

    std::optional<std::map<std::string, std::string>> m_flatpakVersions;
    std::optional<std::map<std::string, std::string>> m_snapVersions;
};

// The path as the package database knows it: without the system root, and only for
// system files (nothing in the home folder is a package's).
std::optional<std::string> packagePath(const fs::path& item) {
    if (isBelow(item, Domains::home()) || !isBelow(item, Domains::sysroot())) {
        return std::nullopt;
    }
    // With sysroot "/mnt/r", the item "/mnt/r/etc/x" gives "/etc/x"; with sysroot "/",
    // "/usr/bin/ls" stays "/usr/bin/ls".
    const std::string path = "/" + item.lexically_relative(Domains::sysroot()).string();
    // dpkg-query takes *, ? and [ as a pattern; such a name cannot be asked for exactly.
    if (path.find_first_of("*?[\\") != std::string::npos) {
        return std::nullopt;
    }
    return path;
}

struct DebInfo {
    std::string version;
    // Left empty when dpkg reports no Installed-Size.
    std::optional<std::uint64_t> bytes;
    bool essential = false;
};

std::map<std::string, DebInfo> debInfo(const std::vector<std::string>& packages) {
    // A single query covers all packages, printing one tab-separated line per package. "--" keeps
    // a package name from being read as an option.
    std::vector<std::string> argv = {
        "dpkg-query", "-W",
        "-f=${Package}\t${Version}\t${Installed-Size}\t${Priority}\t${Essential}\n", "--"};
    argv.insert(argv.end(), packages.begin(), packages.end());
    std::map<std::string, DebInfo> infos;
    std::istringstream lines(ChildProcess::run(argv).out);
    for (std::string line; std::getline(lines, line);) {
        const auto fields = tabFields(line);
        if (fields.size() < 5) {
            continue;
        }
        DebInfo info;
        info.version = fields[1];
        if (!fields[2].empty()) {
            // Installed-Size is in KiB, so 2048 becomes 2097152 bytes.
            info.bytes = std::strtoull(fields[2].c_str(), nullptr, 10) * 1024;
        }
        info.essential = fields[3] == "required" || fields[3] == "important" || fields[4] == "yes";
        // A package that is listed twice keeps the values from its last line.
        infos[fields[0]] = info;
    }
    return infos;
}

} // namespace

// Adds the other spelling of a path under /bin, /sbin or /lib*, with or without the /usr prefix.
// "/bin/ls" also gives "/usr/bin/ls", and "/usr/lib64/x" also gives "/lib64/x". Any other path is
// returned alone.
std::vector<std::string> LinuxOwnerResolver::spellings(const std::string& path) {
    for (const std::string top : {"/bin/", "/sbin/", "/lib"}) {
        if (path.starts_with(top)) {
            return {path, "/usr" + path};
        }
        if (path.starts_with("/usr" + top)) {
            return {path, path.substr(4)};
        }
    }
    return {path};
}

std::map<std::string, std::string> LinuxOwnerResolver::parseDpkgSearch(const std::string& out) {
    std::map<std::string, std::string> owners;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // The line is split at the first ": /". The first package name is kept, cut at ',' or ':',
        // so "libc6:amd64, libc6:i386: /lib/x" maps "/lib/x" to "libc6". Diversion notes and lines
        // without ": /" are skipped, and emplace keeps the first owner of a path that appears
        // twice.
        const auto colon = line.find(": /");
        if (line.starts_with("diversion by ") || colon == std::string::npos) {
            continue;
        }
        std::string package = line.substr(0, line.find_first_of(",:"));
        owners.emplace(line.substr(colon + 2), package.substr(0, package.find(':')));
    }
    return owners;
}

void LinuxOwnerResolver::addDebOwners(const std::vector<std::string>& paths,
                                      std::vector<PackageOwner*>& owners) {
    // Every spelling of every path goes into one dpkg-query run.
    std::vector<std::string> argv = {"dpkg-query", "-S", "--"};
    for (const auto& path : paths) {
        const auto names = spellings(path);
        argv.insert(argv.end(), names.begin(), names.end());
    }
    const auto found = parseDpkgSearch(ChildProcess::run(argv).out);
    std::vector<std::string> packages;
    // paths and owners run parallel, index for index. The first spelling found decides a path's
    // package.
    for (std::size_t index = 0; index < paths.size(); ++index) {
        for (const auto& name : spellings(paths[index])) {
            if (const auto owner = found.find(name); owner != found.end()) {
                owners[index]->kind = PackageOwner::Kind::Deb;
                owners[index]->name = owner->second;
                packages.push_back(owner->second);
                break;
            }
        }
    }
    // With no package found, the second dpkg-query run is skipped.
    if (packages.empty()) {
        return;
    }
    const auto infos = debInfo(packages);
    // Version, size and essential flag are copied onto each deb owner whose package dpkg listed.
    for (PackageOwner* owner : owners) {
        if (const auto info = infos.find(owner->name);
            owner->kind == PackageOwner::Kind::Deb && info != infos.end()) {
            owner->version = info->second.version;
            owner->installedBytes = info->second.bytes;
            owner->essential = info->second.essential;
        }
    }
}

void LinuxOwnerResolver::addRpmOwner(const std::string& path, PackageOwner& owner) {
    // One rpm run per path, and only the first output line is read.
    const auto result = ChildProcess::run(
        {"rpm", "-qf", "--qf", "%{NAME}\t%{VERSION}-%{RELEASE}\t%{SIZE}\n", "--", path});
    const auto fields = tabFields(result.out.substr(0, result.out.find('\n')));
    // A query that fails, or that prints fewer than three fields, leaves the owner untouched.
    if (!result.succeeded() || fields.size() < 3) {
        return;
    }
    owner.kind = PackageOwner::Kind::Rpm;
    owner.name = fields[0];
    owner.version = fields[1];
    // rpm's SIZE is already in bytes, so it is not scaled as dpkg's size is.
    owner.installedBytes = std::strtoull(fields[2].c_str(), nullptr, 10);
}

void LinuxOwnerResolver::resolvePackages(const std::vector<fs::path>& items,
                                         std::vector<PackageOwner>& owners) {
    std::vector<std::string> paths;
    std::vector<PackageOwner*> asked;
    for (std::size_t index = 0; index < items.size(); ++index) {
        // Items already claimed by a sandbox owner are not asked of the package managers.
        if (owners[index].kind != PackageOwner::Kind::None) {
            continue;
        }
        if (const auto path = packagePath(items[index])) {
            paths.push_back(*path);
            asked.push_back(&owners[index]);
        }
    }
    if (paths.empty()) {
        return;
    }
    // dpkg handles the whole batch first; rpm is tried only for the paths still unowned
    // afterwards.
    addDebOwners(paths, asked);
    for (std::size_t index = 0; index < paths.size(); ++index) {
        if (asked[index]->kind == PackageOwner::Kind::None) {
            addRpmOwner(paths[index], *asked[index]);
        }
    }
}

std::vector<PackageOwner> LinuxOwnerResolver::resolve(const std::vector<fs::path>& items) {
    SandboxOwners sandboxes;
    // Starts with one default, unowned PackageOwner per item, at the same index.
    std::vector<PackageOwner> owners(items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        const fs::path& item = items[index];
        // An entry the reader cannot read, or one that no sandbox exported, stays unowned here and
        // may still be claimed by a package later.
        if (item.extension() == ".desktop") {
            if (const auto entry = DesktopEntryReader::read(item)) {
                if (auto owner = sandboxes.ofEntry(*entry)) {
                    owners[index] = std::move(*owner);
                }
            }
        } else if (hasAppImageExtension(item)) {
            owners[index] = SandboxOwners::appImage(item);
        }
    }
    resolvePackages(items, owners);
    return owners;
}
