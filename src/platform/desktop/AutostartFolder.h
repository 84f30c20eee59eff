#pragma once

#include "platform/base/UniqueFd.h"
#include "platform/desktop/AutostartEntry.h"

#include <filesystem>
#include <string>
#include <vector>

// The XDG autostart folders: the user's ($XDG_CONFIG_HOME/autostart), which Tidewell changes,
// and the machine-wide ones ($XDG_CONFIG_DIRS/autostart), which a user's entry of the same
// file name overrides. Every write goes to a temporary file renamed over the entry, so an
// entry is never left half-written. Changes happen only in a real folder of the user's: a
// link at its name could lead anywhere (a dotfiles repository, another user's files), and a
// folder mounted there or owned by someone else is not the user's to rewrite. Listing reads
// whatever is there.
class AutostartFolder {
public:
    struct Listing {
        std::vector<AutostartEntry> entries; // by file name
        int error = 0;                       // errno when the user's folder could not be read
    };
    struct Outcome {
        bool done = false;
        std::string message;         // what was done, or why not
        std::filesystem::path entry; // the entry written
    };
    struct OpenFolder {
        UniqueFd fd;         // the user's folder, checked
        std::string refusal; // why it cannot be changed, when fd is not valid
    };

    static std::filesystem::path userFolder();
    static std::vector<std::filesystem::path> systemFolders();

    static Listing list();
    // The user's folder for a change, opened from its parent without following a link and
    // checked on the descriptor, so a folder swapped after listing is refused too. create:
    // make a real folder when nothing is at its name.
    static OpenFolder openUserFolder(bool create);
    // Copies a desktop entry; for any other file or folder writes an entry that runs it (an
    // executable file) or opens it.
    static Outcome add(const std::filesystem::path& path, bool hidden);
    // Starts hidden or not: edits the user's entry, or writes a user's copy of a system one.
    static Outcome setHidden(const std::filesystem::path& entry, bool hidden);

    // The entry's text with both switches set, keys of the same name dropped; empty when it
    // has no [Desktop Entry] group.
    static std::string withHidden(const std::string& text, bool hidden);
    static AutostartEntry describe(const std::filesystem::path& entry, bool system);
    // Writes the entry name of the open folder; a link at that name is replaced, not followed.
    static bool writeAtomically(int folderFd, const std::string& name, const std::string& text,
                                std::string& error);
};
