/*
 * Lists, adds and switches the desktop entries that start programs at login, across the user's
 * autostart folder and the system's. list() merges the system folders, most important last so it
 * wins, then lets a same-named file in the user folder take over a system entry's path and hidden
 * state. add() and setHidden() never touch system files: they write into the user folder, either a
 * fresh entry for a program, document or folder, or a copy of an existing entry whose Hidden and
 * X-GNOME-Autostart-enabled keys are rewritten by withHidden(). Every write goes through
 * writeAtomically(), so a reader sees either the old file or the whole new one.
 */
#include "platform/AutostartFolder.h"

#include "platform/DesktopEntryReader.h"
#include "platform/Domains.h"
#include "platform/FileIdentity.h"
#include "platform/ProgramPath.h"
#include "platform/SortedEntries.h"
#include "platform/UniqueFd.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kGroup = "[Desktop Entry]";

// Turns each "%XX" with two hex digits into that byte and leaves any other '%' as it is; for
// example "a%20b" becomes "a b", while "50%" and "%zz" stay unchanged.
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

// Only called with at least one argument. Sets document to the index of the opened path, 1 for the
// listed openers and 2 for "gio open", and answers true only when that argument exists.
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
    // For example, "env LANG=C foo --x" is cut down to "foo --x", so the program is found by its
    // own name rather than as "env".
    auto arguments = DesktopEntryReader::execArguments(desktop.exec);
    // "env NAME=value program ..." runs the program.
    if (!arguments.empty() && arguments[0] == "env") {
        arguments.erase(arguments.begin());
        while (!arguments.empty() && arguments[0].find('=') != std::string::npos) {
            arguments.erase(arguments.begin());
        }
    }
    std::size_t document = 0;
    if (!arguments.empty() && isOpener(arguments, document)) {
        entry.target = documentPath(arguments[document]);
        std::error_code error;
        // A target that cannot be found marks the entry missing; a folder gets a trailing '/' so
        // it reads as a folder.
        entry.missing = entry.target.empty() || !fs::exists(entry.target, error);
        if (fs::is_directory(entry.target, error) && !entry.target.ends_with('/')) {
            entry.target += '/';
        }
        return;
    }
    const std::string program = arguments.empty() ? std::string() : arguments[0];
    const std::string found = ProgramPath::find(program);
    entry.target = found.empty() ? program : found;
    // A TryExec that cannot be found also marks the entry missing, even when the Exec program
    // itself was found.
    entry.missing =
        found.empty() || (!desktop.tryExec.empty() && ProgramPath::find(desktop.tryExec).empty());
}

std::string readText(const fs::path& file, bool& ok) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    // ok is false when the file could not be opened or the read stopped for a reason other than
    // reaching its end.
    ok = static_cast<bool>(stream) || stream.eof();
    return text.str();
}

// A value as a desktop entry file writes it.
std::string escapedValue(std::string_view value) {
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
    // Only a leading space is written as "\s"; spaces elsewhere are kept as they are.
    if (!out.empty() && out.front() == ' ') {
        out.replace(0, 1, "\\s");
    }
    return out;
}

// A file name for a new entry: the item's name with anything odd made a dash.
std::string entryStem(const std::string& name) {
    std::string stem;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above are kept, so multi-byte UTF-8 names survive; for example "My
        // App!" becomes "My-App-".
        stem += std::isalnum(byte) || byte >= 0x80 || c == '-' || c == '_' || c == '.' ? c : '-';
    }
    // Leading dots are removed so the file name does not start with '.'; a name made only of dots
    // ends up as "item".
    while (!stem.empty() && stem.front() == '.') {
        stem.erase(0, 1);
    }
    return stem.empty() ? "item" : stem;
}

fs::path freeEntryName(const std::string& name) {
    const std::string stem = entryStem(name);
    fs::path file = AutostartFolder::userFolder() / (stem + ".desktop");
    std::error_code error;
    // symlink_status also counts a dangling link as taken. Tries "stem.desktop", then
    // "stem-2.desktop", "stem-3.desktop", and so on until a name is free.
    for (int number = 2; fs::exists(fs::symlink_status(file, error)); ++number) {
        file = AutostartFolder::userFolder() / (stem + "-" + std::to_string(number) + ".desktop");
    }
    return file;
}

std::string newEntryText(const fs::path& path, bool hidden) {
    const std::string name = path.filename().string();
    std::error_code error;
    const bool folder = fs::is_directory(path, error);
    // An executable file runs directly; a folder or any other file is opened through xdg-open.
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

AutostartFolder::Outcome failed(std::string message) {
    return {false, std::move(message), {}};
}

AutostartFolder::Outcome written(const fs::path& file, const std::string& text, std::string done) {
    std::string error;
    if (!AutostartFolder::writeAtomically(file, text, error)) {
        return failed("Could not write " + file.string() + ": " + error);
    }
    return {true, std::move(done), file};
}

// A lexical comparison of the parent folder only, so an entry inside a subfolder of an autostart
// folder does not count.
bool isIn(const fs::path& entry, const fs::path& folder) {
    return entry.parent_path().lexically_normal() == folder.lexically_normal();
}

} // namespace

fs::path AutostartFolder::userFolder() {
    return Domains::configHome() / "autostart";
}

std::vector<fs::path> AutostartFolder::systemFolders() {
    std::vector<fs::path> folders;
    for (const auto& folder : Domains::configDirs()) {
        folders.push_back(folder / "autostart");
    }
    return folders;
}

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
                byName[file.path().filename().string()] = describe(file.path(), true);
            }
        }
    }
    Listing listing;
    std::error_code error;
    // The directory iterator is opened only to catch an error; a user folder that does not exist
    // yet is not one.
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
        // The name, icon and target stay those of the system entry; an unreadable user copy leaves
        // the item shown.
        system->second.hidden = desktop && (desktop->hidden || !desktop->autostartEnabled);
    }
    for (auto& [name, entry] : byName) {
        // Recorded so that callers can later tell whether the folder or the file has changed since
        // this listing.
        entry.found.parent = FileIdentity::ofPath(entry.entry.parent_path());
        entry.found.item = FileIdentity::ofPath(entry.entry);
        listing.entries.push_back(std::move(entry));
    }
    return listing;
}

// Returns an empty string when the text has no [Desktop Entry] group, which callers treat as "not
// a desktop entry".
std::string AutostartFolder::withHidden(const std::string& text, bool hidden) {
    std::istringstream lines(text);
    std::string out;
    bool inGroup = false;
    bool found = false;
    for (std::string line; std::getline(lines, line);) {
        // Trailing spaces, tabs and a carriage return are ignored when a group header is
        // recognised.
        const std::string_view bare =
            std::string_view(line).substr(0, line.find_last_not_of("\r \t") + 1);
        if (bare.starts_with('[')) {
            // Only the first [Desktop Entry] group is edited; a repeated one is copied through
            // untouched.
            inGroup = bare == kGroup && !found;
            out += line + "\n";
            if (inGroup) {
                found = true;
                // The fresh keys go directly after the header, and the old ones are dropped below,
                // so each key appears exactly once.
                out += hidden ? "Hidden=true\nX-GNOME-Autostart-enabled=false\n"
                              : "Hidden=false\nX-GNOME-Autostart-enabled=true\n";
            }
            continue;
        }
        const std::string key = line.substr(0, line.find('='));
        const std::string trimmedKey = key.substr(0, key.find_last_not_of(" \t") + 1);
        if (inGroup && (trimmedKey == "Hidden" || trimmedKey == "X-GNOME-Autostart-enabled")) {
            continue;
        }
        out += line + "\n";
    }
    return found ? out : std::string();
}

bool AutostartFolder::writeAtomically(const fs::path& file, const std::string& text,
                                      std::string& error) {
    // The temporary file sits in the target's own folder, so that the final rename stays within a
    // single filesystem.
    std::string temporary =
        (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    UniqueFd fd(::mkstemp(temporary.data()));
    if (!fd.valid()) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd.get(), text.data() + done, text.size() - done);
        // An interrupted write is retried; a write that returns zero or an error ends the loop,
        // and the length check below then fails.
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    // The steps run in order and stop at the first failure: the file is given mode 0644, flushed
    // to disk, and closed, and only then renamed over the target.
    const bool ok = done == text.size() && ::fchmod(fd.get(), 0644) == 0 &&
                    ::fsync(fd.get()) == 0 && ::close(fd.release()) == 0 &&
                    ::rename(temporary.c_str(), file.c_str()) == 0;
    if (!ok) {
        // EIO stands in when the failing step left errno at zero, for example after a short write.
        error = std::strerror(errno != 0 ? errno : EIO);
        ::unlink(temporary.c_str());
    }
    return ok;
}

AutostartFolder::Outcome AutostartFolder::add(const fs::path& path, bool hidden) {
    std::error_code error;
    if (!path.is_absolute() || !fs::exists(path, error)) {
        return failed(path.string() + " does not exist");
    }
    fs::create_directories(userFolder(), error);
    if (error) {
        return failed("Could not create " + userFolder().string() + ": " + error.message());
    }
    // Anything that is not an existing regular ".desktop" file gets a new entry written for it
    // under a free name.
    if (path.extension() != ".desktop" || !fs::is_regular_file(path, error)) {
        fs::path clean = path.lexically_normal();
        if (clean.filename().empty()) {
            // For example, "/home/u/docs/" becomes "/home/u/docs", so the entry is named "docs".
            clean = clean.parent_path(); // a folder written with its trailing "/"
        }
        const fs::path file = freeEntryName(clean.filename().string());
        return written(file, newEntryText(clean, hidden), "Added " + file.string());
    }
    bool ok = false;
    const std::string text = withHidden(readText(path, ok), hidden);
    if (!ok || text.empty()) {
        return failed(path.string() + " is not a desktop entry");
    }
    const fs::path file = userFolder() / path.filename();
    // A file that already exists under this name is reported as a success and is not overwritten,
    // so its hidden state stays as it was.
    if (fs::exists(fs::symlink_status(file, error))) {
        // The same application: nothing to change.
        return {true, "Already a startup item: " + file.string(), file};
    }
    return written(file, text, "Added " + file.string());
}

AutostartFolder::Outcome AutostartFolder::setHidden(const fs::path& entry, bool hidden) {
    const fs::path user = userFolder() / entry.filename();
    std::error_code error;
    bool fromSystem = false;
    for (const auto& folder : systemFolders()) {
        fromSystem = fromSystem || isIn(entry, folder);
    }
    if (!isIn(entry, userFolder()) && !fromSystem) {
        return failed(entry.string() + " is not in an autostart folder");
    }
    // A system entry is switched by a user's copy of it.
    const fs::path source = fs::exists(fs::symlink_status(user, error)) ? user : entry;
    bool ok = false;
    const std::string text = withHidden(readText(source, ok), hidden);
    if (!ok || text.empty()) {
        return failed(source.string() + " is not a desktop entry");
    }
    // An error here is not checked; if the folder could not be made, the write below fails and
    // reports it.
    fs::create_directories(userFolder(), error);
    return written(user, text, (hidden ? "Hidden " : "Shown ") + user.string());
}
