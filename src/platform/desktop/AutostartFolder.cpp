/*
 * Lists, adds and switches the programs a desktop session starts at login. list merges the system
 * autostart folders with the user's folder by file name: a user file with the same name as a
 * system entry only decides whether that entry is hidden. add and setHidden write only to the
 * user's folder. Both first call openUserFolder, which opens the folder beneath its parent and
 * refuses a link, a mount point or a folder owned by someone else. They then hand the text to
 * writeAtomically, which writes a temporary file in that folder and renames it over the entry's
 * name.
 */
#include "platform/desktop/AutostartFolder.h"

#include "platform/base/BeneathOpener.h"
#include "platform/base/Domains.h"
#include "platform/base/FdWrite.h"
#include "platform/base/FileIdentity.h"
#include "platform/base/ProgramPath.h"
#include "platform/base/SortedEntries.h"
#include "platform/desktop/DesktopEntryReader.h"
#include "platform/removal/SafeTreeRemover.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// withHidden matches this header exactly once trailing whitespace is trimmed, and newEntryText
// writes it as the first line.
constexpr std::string_view kGroup = "[Desktop Entry]";

// Turns each '%' followed by two hex digits into that byte; any other '%' is kept. Example:
// "My%20Docs" becomes "My Docs", while "100%" and "%2" stay as they are.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '%' && index + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[index + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[index + 2]))) {
            out +=
                static_cast<char>(std::stoi(std::string(text.substr(index + 1, 2)), nullptr, 16));
            index += 2;
        } else {
            out += text[index];
        }
    }
    return out;
}

// A file URL's path (with or without a host), or the text itself.
std::string documentPath(const std::string& argument) {
    constexpr std::string_view kScheme = "file://";
    if (!argument.starts_with(kScheme)) {
        return argument;
    }
    const std::string_view rest = std::string_view(argument).substr(kScheme.size());
    const auto slash = rest.find('/');
    return slash == std::string_view::npos ? std::string() : percentDecoded(rest.substr(slash));
}

// Only the program's file name is compared, so "/usr/bin/xdg-open" matches too. The named openers
// take the document at index 1, and "gio open" takes it at index 2. The answer is false when that
// argument is absent, so describeTarget never indexes past the end.
bool isOpener(const std::vector<std::string>& arguments, std::size_t& document) {
    static constexpr std::array<std::string_view, 4> kOpeners = {"xdg-open", "kde-open",
                                                                 "gnome-open", "exo-open"};
    const std::string program = fs::path(arguments[0]).filename().string();
    if (std::find(kOpeners.begin(), kOpeners.end(), program) != kOpeners.end()) {
        document = 1;
        return arguments.size() > 1;
    }
    document = 2;
    return program == "gio" && arguments.size() > 2 && arguments[1] == "open";
}

// Where the entry points: the document an opener opens, else the program it runs.
void describeTarget(const DesktopEntry& desktop, AutostartEntry& entry) {
    // For an opener, target is the document path, and the entry is missing when the path is empty
    // or does not exist. Otherwise the first argument is resolved on PATH, and the entry is
    // missing when it is not found or when a TryExec program is given and cannot be found.
    const auto arguments = DesktopEntryReader::programArguments(desktop.exec);
    std::size_t document = 0;
    if (!arguments.empty() && isOpener(arguments, document)) {
        entry.target = documentPath(arguments[document]);
        std::error_code error;
        entry.missing = entry.target.empty() || !fs::exists(entry.target, error);
        // is_directory follows links and reports false on error, so only an existing folder gets
        // the trailing slash.
        if (fs::is_directory(entry.target, error) && !entry.target.ends_with('/')) {
            entry.target += '/';
        }
        return;
    }
    const std::string program = arguments.empty() ? std::string() : arguments[0];
    const std::string found = ProgramPath::find(program);
    // An unresolved program keeps the name as written, so the listing still shows what would be
    // run.
    entry.target = found.empty() ? program : found;
    entry.missing =
        found.empty() || (!desktop.tryExec.empty() && ProgramPath::find(desktop.tryExec).empty());
}

// A regular file's text; an entry that is a link is read through (it is replaced, never
// written through). A pipe or device at the name is not waited on.
std::string readText(int folderFd, const char* name, bool& ok) {
    // ok starts false so that every early return reports failure; only a read ending at end of
    // file sets it true.
    ok = false;
    const UniqueFd fd(::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info {};
    // fstat on the opened descriptor rejects anything that is not a regular file, and UniqueFd
    // closes the descriptor on return.
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {};
    }
    std::string text;
    std::array<char, 8192> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
        // An interrupted read is retried. Any other error returns the text read so far with ok
        // false, and callers discard it.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ok = got == 0;
            return text;
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

std::string readText(const fs::path& file, bool& ok) {
    // With AT_FDCWD an absolute path is opened as it stands, and a relative one from the working
    // folder.
    return readText(AT_FDCWD, file.c_str(), ok);
}

bool hasEntry(int folderFd, const std::string& name) {
    struct stat info {};
    // The last component is not followed, so a dangling link still counts as a taken name. Any
    // stat error counts as no entry.
    return ::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// A value as a desktop entry file writes it.
std::string escapedValue(std::string_view value) {
    // Backslash, newline, tab and carriage return become escapes, and only a leading space becomes
    // "\s" so that a reader trimming leading blanks keeps it. Example: " a\b" is written as
    // "\sa\\b".
    std::string out;
    for (const char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    if (!out.empty() && out.front() == ' ') {
        out.replace(0, 1, "\\s");
    }
    return out;
}

// A file name for a new entry: the item's name with anything odd made a dash.
std::string entryStem(const std::string& name) {
    // Bytes at or above 0x80 are kept so UTF-8 names survive. Leading dots are removed so the
    // entry is not a hidden file. Examples: "My App!" gives "My-App-", ".bashrc" gives "bashrc",
    // and "..." gives "item".
    std::string stem;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        stem += std::isalnum(byte) || byte >= 0x80 || c == '-' || c == '_' || c == '.' ? c : '-';
    }
    while (!stem.empty() && stem.front() == '.') {
        stem.erase(0, 1);
    }
    return stem.empty() ? "item" : stem;
}

std::string freeEntryName(int folderFd, const std::string& name) {
    const std::string stem = entryStem(name);
    std::string file = stem + ".desktop";
    // Tries "stem.desktop", then "stem-2.desktop", "stem-3.desktop" and so on, and takes the first
    // name with no entry of any kind.
    for (int number = 2; hasEntry(folderFd, file); ++number) {
        file = stem + "-" + std::to_string(number) + ".desktop";
    }
    return file;
}

// A regular executable file is run directly; a folder or any other item is opened through
// xdg-open. The text always holds the group, so withHidden never answers empty here.
std::string newEntryText(const fs::path& path, bool hidden) {
    const std::string name = path.filename().string();
    std::error_code error;
    const bool folder = fs::is_directory(path, error);
    const std::string exec = !folder && ProgramPath::isExecutableFile(path)
                                 ? DesktopEntryReader::execArgument(path.string())
                                 : "xdg-open " + DesktopEntryReader::execArgument(path.string());
    std::string text = std::string(kGroup) + "\nType=Application\nName=" + escapedValue(name) +
                       "\nExec=" + escapedValue(exec) + "\n";
    if (folder) {
        text += "Icon=folder\n";
    }
    return AutostartFolder::withHidden(text, hidden);
}

// The Outcome fields are success, message and the written entry's path.
AutostartFolder::Outcome failed(std::string message) {
    return {false, std::move(message), {}};
}

// done: what was done, to be followed by the entry's path.
AutostartFolder::Outcome written(int folderFd, const std::string& name, const std::string& text,
                                 const std::string& done) {
    // The message names the path built from userFolder, while the write itself goes through
    // folderFd. Example: done "Added " gives "Added <config>/autostart/x.desktop".
    const fs::path file = AutostartFolder::userFolder() / name;
    std::string error;
    if (!AutostartFolder::writeAtomically(folderFd, name, text, error)) {
        return failed("Could not write " + file.string() + ": " + error);
    }
    return {true, done + file.string(), file};
}

// Appended to the refusals for a link or a mount point.
constexpr std::string_view kOnlyReal = "; Tidewell changes only a real folder";

std::string couldNot(bool create, int error) {
    return (create ? "Could not create " : "Could not open ") +
           AutostartFolder::userFolder().string() + ": " + std::strerror(error);
}

std::string mountPointRefusal() {
    return "the autostart folder is a mount point" + std::string(kOnlyReal);
}

// Why the folder name could not be opened from its parent: a link or a mount there says so.
std::string openRefusal(int parentFd, const std::string& name, int error, bool create) {
    // EXDEV from the opener is taken to mean that the name leads onto another mount.
    if (error == EXDEV) {
        return mountPointRefusal();
    }
    std::string target(PATH_MAX, '\0');
    // readlinkat succeeds only when the name is a symbolic link. It does not terminate the text,
    // so the buffer is cut to the returned length.
    const ssize_t length = ::readlinkat(parentFd, name.c_str(), target.data(), target.size());
    if (length >= 0) {
        target.resize(static_cast<std::size_t>(length));
        return "the autostart folder is a link to " + target + std::string(kOnlyReal);
    }
    return couldNot(create, error);
}

// Why the open folder is not the user's own real folder, or nothing.
std::string folderRefusal(int parentFd, int folderFd) {
    // Both identities come from open descriptors: statx with an empty path and AT_EMPTY_PATH
    // describes folderFd itself. Any failure reports errno from whichever step failed.
    struct statx info {};
    const auto parent = FileIdentity::ofFd(parentFd);
    if (!parent || ::statx(folderFd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT,
                           STATX_UID | STATX_INO | STATX_MNT_ID, &info) != 0) {
        return "Could not check " + AutostartFolder::userFolder().string() + ": " +
               std::strerror(errno);
    }
    if (SafeTreeRemover::isMountPoint(info, parent->mountId, parent->device)) {
        return mountPointRefusal();
    }
    // The owner is compared with the effective user ID.
    if (info.stx_uid != ::geteuid()) {
        return "the autostart folder belongs to user ID " + std::to_string(info.stx_uid) +
               "; Tidewell changes only a folder of yours";
    }
    return {};
}

// A name for a temporary file beside name, hard to guess.
std::string temporaryName(const std::string& name) {
    // Each of the 8 random bytes picks one of 62 letters, e.g. ".x.desktop.Ab3kZq9P" for
    // "x.desktop". The leading dot hides the file, and its extension is not ".desktop", so list
    // never shows a leftover temporary.
    static constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::array<unsigned char, 8> noise{};
    // If getrandom fails, every byte becomes 0, giving ".x.desktop.aaaaaaaa".
    if (::getrandom(noise.data(), noise.size(), 0) != static_cast<ssize_t>(noise.size())) {
        noise.fill(0);
    }
    std::string temporary = "." + name + ".";
    for (const unsigned char byte : noise) {
        temporary += kLetters[byte % kLetters.size()];
    }
    return temporary;
}

// A new, empty file in the folder, never a link's target; answers its name in temporary.
UniqueFd createTemporary(int folderFd, const std::string& name, std::string& temporary) {
    // O_EXCL and O_NOFOLLOW mean no existing file or link is ever opened. Only EEXIST leads to
    // another try, up to 100. Any other error returns an invalid descriptor with errno set for
    // writeAtomically to report.
    constexpr int kTries = 100;
    for (int tries = 0; tries < kTries; ++tries) {
        temporary = temporaryName(name);
        UniqueFd fd(::openat(folderFd, temporary.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.valid() || errno != EEXIST) {
            return fd;
        }
    }
    return UniqueFd();
}

bool isIn(const fs::path& entry, const fs::path& folder) {
    // The comparison is lexical only: links are not resolved, so an entry must be named through
    // the same path as the folder.
    return entry.parent_path().lexically_normal() == folder.lexically_normal();
}

} // namespace

fs::path AutostartFolder::userFolder() {
    // The path is rebuilt on every call, so a change to the configuration home is seen at once.
    return Domains::configHome() / "autostart";
}

std::vector<fs::path> AutostartFolder::systemFolders() {
    std::vector<fs::path> folders;
    // The system folders keep the order configDirs gives.
    for (const auto& folder : Domains::configDirs()) {
        folders.push_back(folder / "autostart");
    }
    return folders;
}

// An entry is hidden when Hidden is true or when autostart is switched off, and otherDesktop is
// set when the entry's OnlyShowIn or NotShowIn excludes every current desktop.
AutostartEntry AutostartFolder::describe(const fs::path& file, bool system) {
    AutostartEntry entry;
    entry.entry = file;
    entry.system = system;
    const auto desktop = DesktopEntryReader::read(file);
    if (!desktop) {
        // Unreadable, or no [Desktop Entry] group: it starts nothing.
        entry.missing = true;
        return entry;
    }
    entry.name = desktop->name;
    entry.command = desktop->exec;
    entry.iconName = desktop->icon;
    entry.hidden = desktop->hidden || !desktop->autostartEnabled;
    entry.otherDesktop = !desktop->isShownIn(DesktopEntryReader::currentDesktops());
    describeTarget(*desktop, entry);
    return entry;
}

AutostartFolder::Listing AutostartFolder::list() {
    std::map<std::string, AutostartEntry> byName;
    const auto folders = systemFolders();
    // The most important folder comes first, so it is read last.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        for (const auto& file : sortedEntries(*folder)) {
            if (file.path().extension() == ".desktop") {
                // byName is keyed by file name, so an entry read later replaces an earlier one of
                // the same name.
                byName[file.path().filename().string()] = describe(file.path(), true);
            }
        }
    }
    Listing listing;
    std::error_code error;
    // This iterator only records the error that sortedEntries would swallow. A missing user folder
    // is normal and is not reported.
    fs::directory_iterator check(userFolder(), error);
    if (error && error != std::errc::no_such_file_or_directory) {
        listing.error = error.value();
    }
    for (const auto& file : sortedEntries(userFolder())) {
        if (file.path().extension() != ".desktop") {
            continue;
        }
        const std::string name = file.path().filename().string();
        const auto system = byName.find(name);
        if (system == byName.end()) {
            byName[name] = describe(file.path(), false);
            continue;
        }
        // A user's copy of a system entry: the system's item, switched by the user's copy.
        const auto desktop = DesktopEntryReader::read(file.path());
        system->second.entry = file.path();
        system->second.hidden = desktop && (desktop->hidden || !desktop->autostartEnabled);
    }
    for (auto& [name, entry] : byName) {
        // Identities are taken at listing time without following the last link. Either one is
        // empty when stat fails, e.g. for an entry removed since.
        entry.found.parent = FileIdentity::ofPath(entry.entry.parent_path());
        entry.found.item = FileIdentity::ofPath(entry.entry);
        listing.entries.push_back(std::move(entry));
    }
    return listing;
}

// In the first [Desktop Entry] group any Hidden or X-GNOME-Autostart-enabled lines are dropped,
// and both keys are written right after the header; every other line is kept. Example: "[Desktop
// Entry]\nHidden=false\nExec=x" with hidden true gives "[Desktop
// Entry]\nHidden=true\nX-GNOME-Autostart-enabled=false\nExec=x\n". Text without that group gives
// an empty string, which callers report as not a desktop entry.
std::string AutostartFolder::withHidden(const std::string& text, bool hidden) {
    std::istringstream lines(text);
    std::string out;
    bool inGroup = false;
    bool found = false;
    for (std::string line; std::getline(lines, line);) {
        const std::string_view bare =
            std::string_view(line).substr(0, line.find_last_not_of("\r \t") + 1);
        if (bare.starts_with('[')) {
            // found keeps a second [Desktop Entry] group from being edited again.
            inGroup = bare == kGroup && !found;
            out += line + "\n";
            if (inGroup) {
                found = true;
                out += hidden ? "Hidden=true\nX-GNOME-Autostart-enabled=false\n"
                              : "Hidden=false\nX-GNOME-Autostart-enabled=true\n";
            }
            continue;
        }
        const std::string key = line.substr(0, line.find('='));
        // Spaces before '=' are trimmed, so "Hidden = true" is dropped too. A line without '=' is
        // taken whole as its key.
        const std::string trimmedKey = key.substr(0, key.find_last_not_of(" \t") + 1);
        if (inGroup && (trimmedKey == "Hidden" || trimmedKey == "X-GNOME-Autostart-enabled")) {
            continue;
        }
        out += line + "\n";
    }
    return found ? out : std::string();
}

// Steps run in order and stop at the first failure. The file is written, made 0644 from its 0600,
// synced and closed, and only then renamed, so the name holds either the old file or the complete
// new one. The temporary is removed on failure.
bool AutostartFolder::writeAtomically(int folderFd, const std::string& name,
                                      const std::string& text, std::string& error) {
    std::string temporary;
    UniqueFd fd = createTemporary(folderFd, name, temporary);
    if (!fd.valid()) {
        error = std::strerror(errno);
        return false;
    }
    // errno is cleared so that a failing step which sets no errno is reported as EIO.
    errno = 0;
    // renameat replaces a link at the name rather than writing where it points.
    const bool ok = FdWrite::all(fd.get(), text) && ::fchmod(fd.get(), 0644) == 0 &&
                    ::fsync(fd.get()) == 0 && ::close(fd.release()) == 0 &&
                    ::renameat(folderFd, temporary.c_str(), folderFd, name.c_str()) == 0;
    if (!ok) {
        error = std::strerror(errno != 0 ? errno : EIO);
        ::unlinkat(folderFd, temporary.c_str(), 0);
    }
    return ok;
}

AutostartFolder::OpenFolder AutostartFolder::openUserFolder(bool create) {
    const fs::path folder = userFolder();
    const fs::path parentPath = folder.parent_path();
    OpenFolder opened;
    std::error_code error;
    // An error from create_directories is not reported here; opening the parent below reports it.
    if (create) {
        // The folders above may be links (a linked ~/.config); only the last one is checked.
        fs::create_directories(parentPath, error);
    }
    // The parent is opened following links, only to serve as the base for the checks on the last
    // name.
    const UniqueFd parent(::open(parentPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid()) {
        opened.refusal = couldNot(create, errno);
        return opened;
    }
    const std::string name = folder.filename().string();
    // mkdirat makes nothing where a dangling link stands.
    if (create && ::mkdirat(parent.get(), name.c_str(), 0777) != 0 && errno != EEXIST) {
        opened.refusal = couldNot(true, errno);
        return opened;
    }
    // A failure here is explained by openRefusal, which tells a link or a mount point apart from
    // other errors.
    opened.fd.reset(BeneathOpener::open(parent.get(), name.c_str(), O_RDONLY | O_DIRECTORY));
    if (!opened.fd.valid()) {
        opened.refusal = openRefusal(parent.get(), name, errno, create);
        return opened;
    }
    // An opened folder is still refused when it is a mount point or owned by another user. The
    // descriptor is then dropped, so callers get either a valid descriptor or a refusal, never
    // both.
    opened.refusal = folderRefusal(parent.get(), opened.fd.get());
    if (!opened.refusal.empty()) {
        opened.fd.reset();
    }
    return opened;
}

AutostartFolder::Outcome AutostartFolder::add(const fs::path& path, bool hidden) {
    std::error_code error;
    // exists follows links, so a link to a missing item is refused.
    if (!path.is_absolute() || !fs::exists(path, error)) {
        return failed(path.string() + " does not exist");
    }
    const OpenFolder folder = openUserFolder(true);
    if (!folder.fd.valid()) {
        return failed(folder.refusal);
    }
    // A path that is not a regular .desktop file gets a new entry under a free name; a .desktop
    // file is copied under its own name with the switches set.
    if (path.extension() != ".desktop" || !fs::is_regular_file(path, error)) {
        fs::path clean = path.lexically_normal();
        // lexically_normal keeps a trailing separator: "/opt/x/" has an empty filename, so its
        // parent "/opt/x" supplies the name "x".
        if (clean.filename().empty()) {
            clean = clean.parent_path(); // a folder written with its trailing "/"
        }
        const std::string name = freeEntryName(folder.fd.get(), clean.filename().string());
        return written(folder.fd.get(), name, newEntryText(clean, hidden), "Added ");
    }
    bool ok = false;
    const std::string text = withHidden(readText(path, ok), hidden);
    if (!ok || text.empty()) {
        return failed(path.string() + " is not a desktop entry");
    }
    const std::string name = path.filename().string();
    // An entry of the same name already in the user folder is left untouched and reported as
    // success.
    if (hasEntry(folder.fd.get(), name)) {
        // The same application: nothing to change.
        const fs::path file = userFolder() / name;
        return {true, "Already a startup item: " + file.string(), file};
    }
    return written(folder.fd.get(), name, text, "Added ");
}

AutostartFolder::Outcome AutostartFolder::setHidden(const fs::path& entry, bool hidden) {
    bool fromSystem = false;
    for (const auto& folder : systemFolders()) {
        // Entries are accepted only in the user folder or one of the system folders, compared
        // lexically.
        fromSystem = fromSystem || isIn(entry, folder);
    }
    if (!isIn(entry, userFolder()) && !fromSystem) {
        return failed(entry.string() + " is not in an autostart folder");
    }
    const OpenFolder folder = openUserFolder(true);
    if (!folder.fd.valid()) {
        return failed(folder.refusal);
    }
    const std::string name = entry.filename().string();
    // A system entry is switched by a user's copy of it.
    const bool userCopy = hasEntry(folder.fd.get(), name);
    bool ok = false;
    const std::string text = withHidden(
        userCopy ? readText(folder.fd.get(), name.c_str(), ok) : readText(entry, ok), hidden);
    if (!ok || text.empty()) {
        return failed((userCopy ? userFolder() / name : entry).string() +
                      " is not a desktop entry");
    }
    return written(folder.fd.get(), name, text, hidden ? "Hidden " : "Shown ");
}
