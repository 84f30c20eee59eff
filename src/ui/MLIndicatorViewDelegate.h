#pragma once

// Receives the clicks of an MLCircularIndicator.
class MLIndicatorViewDelegate {
public:
    virtual ~MLIndicatorViewDelegate() = default;

    // Called on the GUI thread after an accepted click, with the button's scanning flag as it
    // is after the click (unchanged for a plain action button).
    virtual void buttonAction(bool isScaning) = 0;
};
