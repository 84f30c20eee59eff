#pragma once

// Told when the user stops a removal and when its dialog has reached the end.
class ProgressWindowControllerDelegate {
public:
    virtual ~ProgressWindowControllerDelegate() = default;
    virtual void stopRemove() = 0;
    virtual void removeEnd() = 0;
};
