#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

// A state of a screen worth looking at beyond its first page (a result, an end page, a
// question), shown with sample data that touches no file. show() puts the screen in that
// state and answers a window of its own to render (a dialog), or null when the main window
// shows the state.
struct ScreenshotPage {
    QString name;
    std::function<std::unique_ptr<QWidget>()> show;
};
