#pragma once

#include <string>
#include <vector>

// Told when an uninstall has ended and the user has left its windows, with the paths of the
// entries that stayed (an item whose own entry stayed is still installed).
class RelatedFilesCleanDelegate {
public:
    virtual ~RelatedFilesCleanDelegate() = default;
    virtual void completeCleanRelatedFiles(const std::vector<std::string>& stayed) = 0;
};
