#pragma once

// Told when the user confirms a removal in MarkSureDeleteWC.
class MarkSureDeleteWCDelegate {
public:
    virtual ~MarkSureDeleteWCDelegate() = default;
    virtual void deleteFileButtonAction() {}
};
