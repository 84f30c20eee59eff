/*
 * Keeps non-owning screen pointers in the order they are registered, in one process-wide instance.
 * showView makes one screen visible and hides the rest, and checkCanClick asks every screen
 * whether it may be left.
 */
#include "shell/ScreenRegistry.h"

#include "ui/ViewDelegate.h"

#include <QWidget>
#include <algorithm>

namespace {
constexpr QPoint kShownOrigin(0, 0);
constexpr QPoint kHiddenOrigin(1000, 1000);
} // namespace

ScreenRegistry::ScreenRegistry() {
    // Only capacity; more than ten screens still fit.
    m_viewObjs.reserve(10);
}

ScreenRegistry& ScreenRegistry::instance() {
    static ScreenRegistry instance;
    return instance;
}

void ScreenRegistry::addView(ViewDelegate* screen) {
    if (screen != nullptr) {
        m_viewObjs.push_back(screen);
    }
}

void ScreenRegistry::showView(int viewID) {
    for (ViewDelegate* screen : m_viewObjs) {
        QWidget* view = screen->getView();
        const bool shown = screen->getViewID() == viewID;
        // Besides being hidden, every other screen is moved to kHiddenOrigin, and the shown one
        // goes to its parent's origin.
        view->move(shown ? kShownOrigin : kHiddenOrigin);
        view->setVisible(shown);
    }
}

bool ScreenRegistry::checkCanClick(int /*viewID*/) const {
    return std::all_of(m_viewObjs.begin(), m_viewObjs.end(),
                       [](const ViewDelegate* screen) { return screen->isCanClick(); });
}
