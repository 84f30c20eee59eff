#pragma once

#include "junk/JunkCatalogue.h"
#include "platform/base/UniqueFd.h"

// Opens a junk root for the scan and checks what was opened, not the path: no link on the
// way below the root's anchor, a real folder, owned by the user (system roots: by root or
// the user), and for the user's own roots not the top of another mount. Anything else is
// refused with the reason, so that a planted link or a stranger's folder is never listed.
class JunkRootFolder {
public:
    // The open root, or an invalid descriptor; a refusal is logged with its reason (a root
    // that does not exist is simply absent).
    static UniqueFd open(const JunkCatalogue::Root& root);

    // Whether the open folder is the top of a mount (same-device bind mounts included).
    static bool isMountTop(int folderFd);
};
