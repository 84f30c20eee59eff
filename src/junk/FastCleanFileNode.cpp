#include "junk/FastCleanFileNode.h"

#include "common/KaAuthorization.h"
#include "junk/TrashCompanions.h"

FastCleanFileNode& FastCleanFileNode::shareInstall() {
    static FastCleanFileNode node(KaAuthorization::shareKaAuthorization());
    return node;
}

RemovalResult FastCleanFileNode::removeFile(const std::filesystem::path& path,
                                            const RemovalExpectation& found) {
    RemovalResult result = m_authorization.removePath(path, found);
    if (result.removed) {
        TrashCompanions::removeFor(path);
    }
    return result;
}
