#pragma once

#include "shell/ModuleList.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>
#include <functional>

// What the application delegate asks of the desktop and of the event loop; tests answer in
// their place.
struct AppDelegateOptions {
    // Whether the desktop shows tray icons now. Without one a hidden window would leave no
    // way back, so closing the window quits instead.
    std::function<bool()> systemTrayAvailable = &QSystemTrayIcon::isSystemTrayAvailable;
    // Ends the application's event loop.
    std::function<void()> quit = &QCoreApplication::quit;
    // Makes the screen of a module id, nullptr for an id outside the table.
    std::function<std::unique_ptr<ViewDelegate>(int)> makeScreen = &ModuleList::makeScreen;
};
