/*
 * Decides whether the program a desktop entry launches can be removed with it. programsOf resolves
 * TryExec and the first Exec argument to normalised paths. ownProgram takes the first of those
 * that is a lone regular file of the user's in ~/.local/bin. It then scans every menu and
 * autostart entry other than the entry itself, and rejects the program if any of them runs the
 * same file. Nothing is cached, so each candidate costs a full scan of those folders.
 */
#include "uninstall/EntryProgram.h"

#include "platform/base/Domains.h"
#include "platform/base/ProgramPath.h"
#include "platform/base/SortedEntries.h"
#include "platform/desktop/AutostartFolder.h"
#include "platform/desktop/DesktopEntryReader.h"
#include "uninstall/UninstallFolderLists.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path resolved(const std::string& program) {
    // An empty string gives an empty path, which programsOf skips.
    if (program.empty()) {
        return {};
    }
    const fs::path path = program.find('/') == std::string::npos
                              ? fs::path(ProgramPath::find(program))
                              : fs::path(program);
    // Normalising lets a path such as ~/.local/bin/../bin/tool compare equal in the parent-folder
    // test and in the duplicate check.
    return path.lexically_normal();
}

// Every desktop entry of the menus (nested folders too) and of the autostart folders.
void collectEntries(const fs::path& folder, std::vector<fs::path>& found) {
    std::error_code error;
    for (const auto& entry : sortedEntries(folder)) {
        // Links, including links to folders, count as files here and are kept only when named
        // .desktop; real folders are walked recursively.
        if (entry.is_symlink(error) || !entry.is_directory(error)) {
            if (entry.path().extension() == ".desktop") {
                found.push_back(entry.path());
            }
        } else {
            collectEntries(entry.path(), found);
        }
    }
}

bool sameFile(const fs::path& left, const fs::path& right) {
    std::error_code error;
    // equivalent also matches links and hard links to one file. An error, such as a missing file,
    // counts as not the same.
    return left == right || fs::equivalent(left, right, error);
}

} // namespace

std::vector<fs::path> EntryProgram::programsOf(const DesktopEntry& entry) {
    std::vector<fs::path> programs;
    const auto arguments = DesktopEntryReader::programArguments(entry.exec);
    for (const std::string& program :
         {entry.tryExec, arguments.empty() ? std::string() : arguments.front()}) {
        const fs::path path = resolved(program);
        if (!path.empty() && std::find(programs.begin(), programs.end(), path) == programs.end()) {
            programs.push_back(path);
        }
    }
    return programs;
}

bool EntryProgram::isUsersOwnFile(const fs::path& program) {
    struct stat info {};
    // lstat does not follow links, so a link in ~/.local/bin fails S_ISREG. The file must belong
    // to the effective user and have exactly one hard link.
    return program.parent_path() == (Domains::home() / ".local/bin").lexically_normal() &&
           ::lstat(program.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid() && info.st_nlink == 1;
}

bool EntryProgram::startedByAnotherEntry(const fs::path& program, const fs::path& entryFile) {
    std::vector<fs::path> entries;
    for (const auto& folder : UninstallFolderLists::applicationPaths()) {
        collectEntries(folder, entries);
    }
    collectEntries(AutostartFolder::userFolder(), entries);
    for (const auto& folder : AutostartFolder::systemFolders()) {
        collectEntries(folder, entries);
    }
    return std::any_of(entries.begin(), entries.end(), [&](const fs::path& other) {
        // The entry itself is skipped so that it does not count against its own program.
        if (sameFile(other, entryFile)) {
            return false;
        }
        const auto desktop = DesktopEntryReader::read(other);
        if (!desktop) {
            return false;
        }
        const auto programs = programsOf(*desktop);
        return std::any_of(programs.begin(), programs.end(),
                           [&](const fs::path& each) { return sameFile(each, program); });
    });
}

std::optional<fs::path> EntryProgram::ownProgram(const fs::path& entryFile) {
    const auto desktop = DesktopEntryReader::read(entryFile);
    if (!desktop) {
        return std::nullopt;
    }
    for (const auto& program : programsOf(*desktop)) {
        if (isUsersOwnFile(program) && !startedByAnotherEntry(program, entryFile)) {
            return program;
        }
    }
    return std::nullopt;
}
