/*
 * Removes the companions a Trash keeps for an entry once the entry itself is gone. removeFor first
 * checks, by path alone, that the item sits directly in a Trash's files/ folder. It then opens
 * that Trash folder through JunkRootFolder, deletes info/NAME.trashinfo and rewrites the
 * directorysizes cache without the entry's line. Every file call after that open is made relative
 * to the Trash descriptor with O_NOFOLLOW. The cache is replaced by writing a randomly named file
 * beside it and renaming it over the old one, so readers see the whole old cache or the whole new
 * one.
 */
#include "junk/TrashCompanions.h"

#include "junk/JunkCatalogue.h"
#include "junk/JunkRootFolder.h"
#include "platform/base/UniqueFd.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDirectorySizes = "directorysizes";
// Each try draws a fresh random suffix; after sixteen names that already exist in a row the caller
// gets an invalid descriptor instead of looping on.
constexpr int kTemporaryNameTries = 16;

// Names in directorysizes are percent-encoded.
std::string percentDecode(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned value = 0;
        // A '%' needs two more characters inside the text, so one too near the end is kept
        // literally: "%4" stays "%4".
        if (text[i] == '%' && i + 2 < text.size() &&
            std::sscanf(text.c_str() + i + 1, "%2x", &value) == 1) {
            decoded += static_cast<char>(value);
            // Together with the loop's ++i this moves past all three characters, so "My%20Folder"
            // becomes "My Folder".
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The whole of a regular file in the folder, never through a link.
bool readRegularFile(int folderFd, const char* name, std::string& text) {
    // O_NOFOLLOW makes the open fail when the name is a link; fstat then refuses anything that is
    // not a regular file, such as a folder or a FIFO.
    const UniqueFd fd(::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    char buffer[4096];
    // A read of 0 is end of file. On a failed read text may already hold a partial copy, which
    // callers drop because false is returned.
    for (ssize_t read; (read = ::read(fd.get(), buffer, sizeof buffer)) != 0;) {
        if (read < 0) {
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(read));
    }
    return true;
}

bool writeAll(int fd, const std::string& text) {
    // write may take fewer bytes than asked, so each call resumes where the last stopped.
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + written, text.size() - written);
        if (wrote < 0) {
            return false;
        }
        written += static_cast<std::size_t>(wrote);
    }
    return true;
}

std::string randomSuffix() {
    unsigned long long value = 0;
    // When getrandom fails or returns fewer bytes, the process id and a stack address are mixed
    // into the value instead.
    if (::getrandom(&value, sizeof value, 0) != sizeof value) {
        value ^= static_cast<unsigned long long>(::getpid()) << 32 ^
                 static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&value));
    }
    // 16 hex digits plus the terminator. %016llx zero-pads, so value 0x2a gives "000000000000002a"
    // and every name has the same length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", value);
    return text;
}

// A new file of ours in the folder under an unguessable name, created only if nothing
// (a planted link included) is there yet.
UniqueFd createTemporary(int folderFd, std::string& name) {
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        name = std::string(kDirectorySizes) + ".tidewell-" + randomSuffix();
        // O_CREAT with O_EXCL fails with EEXIST when anything already has the name, a dangling
        // link included, so a valid descriptor is always a file this call created, readable by the
        // owner only.
        UniqueFd fd(::openat(folderFd, name.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        // Only a name clash is worth another try. Any other error, such as no permission or a full
        // disk, returns the invalid descriptor at once.
        if (fd.valid() || errno != EEXIST) {
            return fd;
        }
    }
    return UniqueFd();
}

// The cache without the entry's line, or nothing when it has none.
bool withoutLineFor(const std::string& text, const std::string& name, std::string& kept) {
    bool found = false;
    std::size_t start = 0;
    while (start < text.size()) {
        // find gives npos when no newline is left; clamping to the size lets a last line without a
        // newline be read too.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        // The name is the part after the last space, so a line "10 20 My%20Folder" matches the
        // entry "My Folder".
        const auto space = line.rfind(' ');
        // Every matching line is dropped, not just the first one.
        if (space != std::string::npos && percentDecode(line.substr(space + 1)) == name) {
            found = true;
        } else {
            // Kept lines are rejoined with '\n', so a cache without a final newline gains one.
            kept += line + '\n';
        }
        start = end + 1;
    }
    return found;
}

// Drops the entry's line: the cache is rewritten into a fresh file beside it, which then
// takes its place.
void dropDirectorySize(int trashFd, const std::string& name) {
    std::string text;
    std::string kept;
    // A missing, unreadable or non-regular cache, or one with no line for the name, is left
    // untouched.
    if (!readRegularFile(trashFd, kDirectorySizes, text) || !withoutLineFor(text, name, kept)) {
        return;
    }
    std::string temporary;
    // The temporary file sits in the same Trash folder, so the rename below stays in one folder
    // and replaces directorysizes in a single step.
    const UniqueFd fd = createTemporary(trashFd, temporary);
    if (!fd.valid()) {
        return;
    }
    // If the write or the rename fails, the temporary file is removed and the old cache stays as
    // it was.
    if (!writeAll(fd.get(), kept) ||
        ::renameat(trashFd, temporary.c_str(), trashFd, kDirectorySizes) != 0) {
        ::unlinkat(trashFd, temporary.c_str(), 0);
    }
}

} // namespace

// Examples: ".../Trash/files/x" matches on the Trash name, "/mnt/d/.Trash-1000/files/x" matches on
// the prefix, and "/mnt/d/.Trash/1000/files/x" matches on the grandparent ".Trash".
bool TrashCompanions::isTrashEntry(const fs::path& item) {
    const fs::path files = item.parent_path();
    // Anything deeper, such as files/dir/x, fails here because its parent is not files/.
    if (files.filename() != "files") {
        return false;
    }
    const fs::path trash = files.parent_path();
    const std::string name = trash.filename().string();
    return name == "Trash" || name.starts_with(".Trash-") ||
           trash.parent_path().filename() == ".Trash";
}

void TrashCompanions::removeFor(const fs::path& item) {
    if (!isTrashEntry(item)) {
        return;
    }
    // The Trash folder, the parent of files/, is opened as a Trash-kind root with its remaining
    // field empty, so JunkRootFolder's link, folder and owner checks decide whether anything is
    // touched.
    const UniqueFd trash =
        JunkRootFolder::open({item.parent_path().parent_path(), JunkCatalogue::Kind::Trash, {}});
    // A refused or absent Trash means nothing is removed.
    if (!trash.valid()) {
        return;
    }
    const std::string name = item.filename().string();
    // O_DIRECTORY with O_NOFOLLOW refuses a link or a file named info.
    const UniqueFd info(
        ::openat(trash.get(), "info", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (info.valid()) {
        // unlinkat takes a link itself, never what it points to.
        ::unlinkat(info.get(), (name + ".trashinfo").c_str(), 0);
    }
    // The cache step runs even when info/ could not be opened.
    dropDirectorySize(trash.get(), name);
}
