#pragma once

// What the large-file list tells its module screen: the page to show and the round button.
class LargeFileListViewDelegate {
public:
    virtual ~LargeFileListViewDelegate() = default;
    virtual void showDetailPage() = 0;
    virtual void listFileBackButtonAction() = 0;
    virtual void changeToRemoveButton() = 0;
    virtual void changeMainButtonStart(bool enabled) = 0;
    virtual void toProWithValue(double value) = 0;
};
