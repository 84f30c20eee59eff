#pragma once

#include <QString>

class AppDelegate;
class QWidget;

// Renders the main window once per module, selecting each sidebar entry in turn, into
// DIR/NN-<title>.png (00-system-status.png, ...), then each state a screen offers beyond its
// first page into DIR/NN-<title>-<page>.png, and a dialog of the shell's own, so the screens
// can be looked at without a desktop; last the tray panel, the update window and About
// (shell-*.png).
class ScreenshotWriter {
public:
    // Assembles the window if needed. False (with the reason in error) when a file could not
    // be written.
    static bool write(AppDelegate& delegate, const QString& dir, QString* error = nullptr);

    // "Large/Old File Cleaner" gives "large-old-file-cleaner".
    static QString fileStem(const QString& title);

private:
    // The tray panel, each pane of the update window, and the About window.
    static bool writeTrayPages(QWidget& mainWindow, const QString& dir, QString* error);
};
