#pragma once

#include "fakes/desktop/FakeColorScheme.h"
#include "shell/AppDelegate.h"
#include "shell/MainWindow.h"
#include "shell/ModuleList.h"
#include "shell/PlaceholderScreen.h"
#include "shell/ScreenRegistry.h"
#include "shell/Sidebar.h"
#include "shell/SidebarEntryController.h"
#include "shell/SidebarEntryView.h"

#include <QTest>

// A main window assembled on its own registry, so every test starts from launch state. The
// desktop shows a tray unless a test says otherwise; quitting is only counted. Every module
// is a placeholder unless the test asks for the real screens, so the shell's own tests do
// not depend on what the modules do at launch.
struct ShellFixture {
    using ScreenMaker = std::function<std::unique_ptr<ViewDelegate>(int)>;

    static std::unique_ptr<ViewDelegate> placeholder(int id) {
        struct Placeholder : PlaceholderScreen {
            Placeholder() : PlaceholderScreen(nullptr) {}
        };
        if (id < 0 || id >= ModuleList::count()) {
            return nullptr;
        }
        auto screen = std::make_unique<Placeholder>();
        screen->setViewID(id);
        return screen;
    }

    ScreenMaker makeScreen;
    ScreenRegistry viewMan;
    FakeColorScheme colorScheme;
    bool trayAvailable = true;
    int quits = 0;
    AppDelegate delegate{viewMan, colorScheme,
                         AppDelegateOptions{[this] { return trayAvailable; }, [this] { ++quits; },
                                            [this](int id) {
                                                return makeScreen(id);
                                            }}};

    explicit ShellFixture(ScreenMaker maker = placeholder) : makeScreen(std::move(maker)) {
        delegate.assembleWindow();
    }

    Sidebar* sidebar() const { return delegate.leftView(); }
    SidebarEntry& entry(int id) const { return *sidebar()->cellObjs.at(static_cast<size_t>(id)); }
    PlaceholderScreen* screen(int id) const {
        return dynamic_cast<PlaceholderScreen*>(viewMan.viewObjs().at(static_cast<size_t>(id)));
    }
    void click(int id) const {
        QTest::mouseClick(entry(id).CellCtl->view(), Qt::LeftButton, {}, QPoint(100, 20));
    }
    int selectedEntry() const {
        for (const auto& item : sidebar()->cellObjs) {
            if (item->CellSelected) {
                return item->CellID;
            }
        }
        return -1;
    }
    // The id of the one visible screen, -1 when none or several are visible.
    int visibleScreen() const {
        int visible = -1;
        for (ViewDelegate* screen : viewMan.viewObjs()) {
            if (!screen->getView()->isHidden()) {
                if (visible != -1) {
                    return -1;
                }
                visible = screen->getViewID();
            }
        }
        return visible;
    }
};
