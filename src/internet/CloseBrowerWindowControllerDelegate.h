#pragma once

// Told when the user chose to close the running browsers.
class CloseBrowerWindowControllerDelegate {
public:
    virtual ~CloseBrowerWindowControllerDelegate() = default;
    virtual void closeBrowerButtonAction() = 0;
};
