/*
 * Builds the catalogue by walking every .desktop file below the User domain's applications
 * folders, then the Local domain's, reading each with DesktopEntryReader and filing it under its
 * desktop-file ID. add keeps the first entry per ID, so an earlier folder wins, and maps each
 * shown entry's resolved program to its ID. A program that two IDs start keeps an empty ID, so
 * idOfExecutable answers only for a program one entry owns. byId and idOfExecutable only look up
 * what load and add have built.
 */
#include "platform/desktop/DesktopCatalogue.h"

#include "platform/base/Domains.h"
#include "platform/base/ProgramPath.h"
#include "platform/desktop/DesktopEntryReader.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// Programs that run somebody else's code: a process running one says nothing about which
// application it is.
bool isSharedRunner(const fs::path& program) {
    // Compared whole against the file name; versioned names such as python3 or perl5 are caught by
    // the prefix tests below.
    static const std::string_view kRunners[] = {
        "sh",          "bash",     "dash",       "zsh",    "env",  "python", "perl",
        "ruby",        "java",     "node",       "gjs",    "mono", "wine",   "flatpak",
        "snap",        "xdg-open", "gio",        "pkexec", "sudo", "su",     "dbus-run-session",
        "systemd-run", "exo-open", "kioclient5",
    };
    const std::string name = program.filename().string();
    // An empty file name, as from a path ending in a separator, counts as a runner, so it never
    // identifies an application.
    return name.empty() || name.starts_with("python") || name.starts_with("perl") ||
           std::find(std::begin(kRunners), std::end(kRunners), name) != std::end(kRunners);
}

} // namespace

DesktopCatalogue DesktopCatalogue::load() {
    DesktopCatalogue catalogue;
    std::vector<fs::path> folders =
        Domains::folders(Domains::Folder::Applications, Domains::Domain::User);
    const auto local = Domains::folders(Domains::Folder::Applications, Domains::Domain::Local);
    folders.insert(folders.end(), local.begin(), local.end());
    for (const fs::path& folder : folders) {
        std::error_code error;
        // A folder that is missing or unreadable sets error and ends only its own walk, as does an
        // error partway through; the other folders are still walked.
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().extension() != ".desktop") {
                continue;
            }
            if (auto entry = DesktopEntryReader::read(it->path())) {
                // The ID comes from the path relative to its folder: "kde/org.foo.desktop" gives
                // "kde-org.foo".
                catalogue.add(idOf(it->path().lexically_relative(folder)), std::move(*entry));
            }
        }
    }
    return catalogue;
}

void DesktopCatalogue::add(std::string id, DesktopEntry entry) {
    // Only Application entries that are not Hidden are kept; an ID already held drops the
    // newcomer, which is why the earlier folder wins.
    if (entry.type != "Application" || entry.hidden || m_entries.contains(id)) {
        return;
    }
    // NoDisplay entries stay reachable by byId but never claim a program.
    if (!entry.noDisplay) {
        const fs::path program = resolvedProgram(entry.program());
        if (!program.empty() && !isSharedRunner(program)) {
            const auto [known, added] = m_programs.emplace(program, id);
            // emplace keeps the first ID; a second entry starting the same program clears it. Once
            // cleared it stays empty, since any later entry's ID differs from the empty string:
            // a.desktop and b.desktop both starting /usr/bin/foo leave /usr/bin/foo with no ID.
            if (!added && known->second != id) {
                known->second.clear();
            }
        }
    }
    m_entries.emplace(std::move(id), std::move(entry));
}

const DesktopEntry* DesktopCatalogue::byId(std::string_view id) const {
    const auto found = m_entries.find(id);
    return found == m_entries.end() ? nullptr : &found->second;
}

std::string DesktopCatalogue::idOfExecutable(const fs::path& executable) const {
    // Matches the stored path exactly, so only a path in the form resolvedProgram produced is
    // found.
    const auto found = m_programs.find(executable);
    return found == m_programs.end() ? std::string() : found->second;
}

std::string DesktopCatalogue::idOf(const fs::path& relative) {
    std::string id = relative.string();
    std::replace(id.begin(), id.end(), '/', '-');
    constexpr std::string_view kSuffix = ".desktop";
    // The suffix is cut only at the very end of the ID.
    if (id.ends_with(kSuffix)) {
        id.resize(id.size() - kSuffix.size());
    }
    return id;
}

fs::path DesktopCatalogue::resolvedProgram(const std::string& program) {
    const std::string found = ProgramPath::find(program);
    // When the lookup finds nothing, the program as written is used, so an absolute path still
    // goes on to be resolved.
    const fs::path path(found.empty() ? program : found);
    if (path.empty()) {
        return {};
    }
    std::error_code error;
    // canonical resolves links to the final file; when it fails, as for a missing file, the
    // unresolved path is returned, so such an entry still claims a key.
    const fs::path canonical = fs::canonical(path, error);
    return error ? path : canonical;
}
