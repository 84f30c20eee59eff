#pragma once

// Told when an uninstall has ended and the user has left its windows.
class RelatedFilesCleanDelegate {
public:
    virtual ~RelatedFilesCleanDelegate() = default;
    virtual void completeCleanRelatedFiles() = 0;
};
