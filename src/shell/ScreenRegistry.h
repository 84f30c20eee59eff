#pragma once

#include <vector>

class ViewDelegate;

// The registry of module screens: which one is visible, and whether the sidebar may switch.
class ScreenRegistry {
public:
    ScreenRegistry();

    // The application's one registry, created empty on first use.
    static ScreenRegistry& instance();

    // Appends a screen; nullptr is ignored. The registry does not own screens.
    void addView(ViewDelegate* screen);
    // Shows the screen whose id is viewID at (230, 0) and moves every other one out of the
    // window, hidden.
    void showView(int viewID);
    // True when every registered screen may be left. The id is not consulted: one busy
    // screen blocks every sidebar click, its own entry included.
    bool checkCanClick(int viewID) const;

    const std::vector<ViewDelegate*>& viewObjs() const { return m_viewObjs; }

private:
    std::vector<ViewDelegate*> m_viewObjs;
};
