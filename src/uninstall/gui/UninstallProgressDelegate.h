#pragma once

// Told when the user leaves the removal's progress window.
class UninstallProgressDelegate {
public:
    virtual ~UninstallProgressDelegate() = default;
    virtual void uninstallEnd() = 0;
};
