#pragma once

#include "FileOverwriter.h"
#include "SrmOptions.h"
#include "platform/base/FileIdentity.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Erases the paths srm is given. Every item is reached from its folder's descriptor: a link
// is removed as a link and never opened, no mount is entered, and a file is opened for
// writing only when it is still the file that was listed, and unlinked only when its name
// still leads to the file that was overwritten. Only the allocated parts of a file are
// written, never its holes, and only when its volume has the room a pass may take.
class SecureRemover {
public:
    SecureRemover(const SrmOptions& options, FileOverwriter& overwriter, RandomStream& random,
                  std::ostream& out, std::ostream& err);

    // Erases one path; false (after a message on err) when anything in it stayed.
    bool removePath(const SrmOptions::Target& target);

private:
    bool removeEntry(int parentFd, const FileIdentity& parent, const char* name,
                     const std::string& shown);
    bool removeFolder(int parentFd, const char* name, const std::string& shown,
                      const FileIdentity& listed);
    bool eraseFile(int parentFd, const char* name, const std::string& shown,
                   const FileIdentity& listed, std::uint32_t links);
    // The listed file opened for writing; a read-only or immutable one is made writable
    // first, as its owner could, once it is known to be that file with no other name.
    int openForWriting(int parentFd, const char* name, const FileIdentity& listed);
    // Why the volume of the open file cannot take the passes; empty when it can.
    static std::string lackOfRoom(int fd, std::uint64_t dataBytes);
    // Renames the entry to random names of its own length; answers the name it ends with.
    std::string scrambleName(int parentFd, std::string name);
    bool unlinkChecked(int parentFd, const char* name, const FileIdentity& expected,
                       const std::string& shown);
    bool fail(const std::string& shown, const std::string& why);
    bool removed(const std::string& shown);

    SrmOptions m_options;
    std::vector<Pass> m_passes;
    FileOverwriter& m_overwriter;
    RandomStream& m_random;
    std::ostream& m_out;
    std::ostream& m_err;
};
