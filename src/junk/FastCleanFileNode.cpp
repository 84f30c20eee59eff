/*
 * Removes a scanned item through the removal handle, then clears its Trash companions.
 */
#include "junk/FastCleanFileNode.h"

#include "common/PrivilegedRemoval.h"
#include "junk/TrashCompanions.h"

RemovalResult FastCleanFileNode::removeFile(const std::filesystem::path& path,
                                            const RemovalExpectation& found) {
    RemovalResult result = m_authorization.removePath(path, found);
    // Companions go only after the item itself did.
    if (result.removed) {
        TrashCompanions::removeFor(path);
    }
    return result;
}
