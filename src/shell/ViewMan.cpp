/*
 * Keeps the module screens registered with addView and switches between them. showView shows the
 * screen whose id matches, and hides every other one and moves it away. checkCanClick allows a
 * switch only while no screen reports itself busy. returnViewMan gives one shared instance,
 * created on first use.
 */
#include "shell/ViewMan.h"

#include "shell/ViewDelegate.h"

#include <QWidget>
#include <algorithm>

namespace {
constexpr QPoint kShownOrigin(0, 0);
constexpr QPoint kHiddenOrigin(1000, 1000);
} // namespace

ViewMan::ViewMan() {
    m_viewObjs.reserve(10);
}

ViewMan& ViewMan::returnViewMan() {
    static ViewMan instance;
    return instance;
}

void ViewMan::addView(ViewDelegate* screen) {
    if (screen != nullptr) {
        m_viewObjs.push_back(screen);
    }
}

void ViewMan::showView(int viewID) {
    for (ViewDelegate* screen : m_viewObjs) {
        QWidget* view = screen->getView();
        const bool shown = screen->getViewID() == viewID;
        // If no screen has viewID, every screen ends up hidden.
        view->move(shown ? kShownOrigin : kHiddenOrigin);
        view->setVisible(shown);
    }
}

bool ViewMan::checkCanClick(int /*viewID*/) const {
    // The id is ignored: any one busy screen blocks every switch, and with no screens registered
    // all_of gives true.
    return std::all_of(m_viewObjs.begin(), m_viewObjs.end(),
                       [](const ViewDelegate* screen) { return screen->isCanClick(); });
}
