#pragma once

// Receives the clicks of a category row (FastTypeView), each with the row's tag.
class FastTypeViewDelegate {
public:
    virtual ~FastTypeViewDelegate() = default;

    virtual void checkBoxButtonAction(int tag) = 0;
    virtual void detailButtonAction(int tag) = 0;
};
