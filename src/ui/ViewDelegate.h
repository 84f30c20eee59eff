#pragma once

#include "ui/ScreenshotPage.h"

#include <vector>

class QWidget;

// The contract every module screen fulfils. A screen is the widget it answers from
// getView(), so whoever parents that widget owns the screen.
class ViewDelegate {
public:
    virtual ~ViewDelegate() = default;

    // The screen's root view.
    virtual QWidget* getView() = 0;
    // The module id: the screen's row in the module table, given by the shell.
    int getViewID() const { return m_viewID; }
    virtual void setViewID(int viewID) { m_viewID = viewID; }
    // False while the screen's action runs and the user must not switch away.
    virtual bool isCanClick() const = 0;
    // The states `tidewell --screenshot` renders after the first page; none by default.
    virtual std::vector<ScreenshotPage> screenshotPages() { return {}; }

private:
    int m_viewID = -1;
};
