#include "junk/FastCleanFileNode.h"

#include "common/KaAuthorization.h"
#include "junk/TrashCompanions.h"

FastCleanFileNode& FastCleanFileNode::shareInstall() {
    static FastCleanFileNode node(KaAuthorization::shareKaAuthorization());
    return node;
}

bool FastCleanFileNode::removeFile(const std::filesystem::path& path) {
    if (!m_authorization.synFastRemovePath(path)) {
        return false;
    }
    TrashCompanions::removeFor(path, [this](const std::filesystem::path& companion) {
        return m_authorization.synFastRemovePath(companion);
    });
    return true;
}
