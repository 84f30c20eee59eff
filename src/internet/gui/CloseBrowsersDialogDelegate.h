#pragma once

// Told when the user chose to close the running browsers.
class CloseBrowsersDialogDelegate {
public:
    virtual ~CloseBrowsersDialogDelegate() = default;
    virtual void closeBrowserButtonAction() = 0;
};
