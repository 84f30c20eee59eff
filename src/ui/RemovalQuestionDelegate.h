#pragma once

// Told when the user confirms a removal in RemovalQuestionDialog.
class RemovalQuestionDelegate {
public:
    virtual ~RemovalQuestionDelegate() = default;
    virtual void deleteFileButtonAction() {}
};
