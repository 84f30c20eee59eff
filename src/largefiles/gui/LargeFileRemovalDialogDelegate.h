#pragma once

// Told when the user stops a removal and when its dialog has reached the end.
class LargeFileRemovalDialogDelegate {
public:
    virtual ~LargeFileRemovalDialogDelegate() = default;
    virtual void stopRemove() = 0;
    virtual void removeEnd() = 0;
};
