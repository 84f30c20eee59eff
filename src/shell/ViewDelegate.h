#pragma once

class QWidget;

// The contract every module screen fulfils. A screen is the widget it answers from
// getView(), so whoever parents that widget owns the screen.
class ViewDelegate {
public:
    virtual ~ViewDelegate() = default;

    // The screen's root view.
    virtual QWidget* getView() = 0;
    // The module id, 0 to 9 in sidebar order.
    virtual int getViewID() const = 0;
    // False while the screen's action runs and the user must not switch away.
    virtual bool isCanClick() const = 0;
};
