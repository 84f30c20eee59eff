#pragma once

// Receives the erase dialog's decisions.
class ShredProgressDialogDelegate {
public:
    virtual ~ShredProgressDialogDelegate() = default;

    // Yes: start erasing.
    virtual void doDeleteButtonClick() = 0;
    // Stop: end the run after the file being erased.
    virtual void cancelShred() = 0;
};
