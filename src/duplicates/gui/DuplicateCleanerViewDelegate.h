#pragma once

// The module screen around the duplicate results: it owns the round button and the pages.
class DuplicateCleanerViewDelegate {
public:
    virtual ~DuplicateCleanerViewDelegate() = default;

    virtual void changeToProgressView() = 0;
    virtual void changeToDetailView() = 0;
    virtual void backButtonAction() = 0;
    virtual void changeMainButtonStart(bool enabled) = 0;
    // The ring's fraction, 0 to 1.
    virtual void toProWithValue(double value) = 0;
    // The ring shows the removal's steps while it runs.
    virtual void showRemovalProgress(bool removing) = 0;
};
