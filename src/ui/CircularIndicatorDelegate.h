#pragma once

// Receives the clicks of an CircularIndicator.
class CircularIndicatorDelegate {
public:
    virtual ~CircularIndicatorDelegate() = default;

    // Called on the GUI thread after an accepted click, with the button's scanning flag as it
    // is after the click (unchanged for a plain action button).
    virtual void buttonAction(bool isScaning) = 0;
};
