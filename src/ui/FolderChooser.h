#pragma once

#include <QString>
#include <functional>

class QWidget;

// The sheet that asks for one folder to search, shown without blocking the window.
class FolderChooser {
public:
    // Opens the sheet over screen's window, starting in start (when not empty); chosen gets
    // the folder once the user picks one, while screen lives.
    static void open(QWidget* screen, const QString& start,
                     std::function<void(const QString&)> chosen);
};
