#pragma once

#include <QApplication>

class QKeyEvent;

// The application object. It names the application to the desktop (desktop entry and icon)
// and routes the editing shortcuts itself, Ctrl playing the part of Command: Ctrl+X/C/V/Z/A
// send cut/copy/paste/undo/selectAll, Ctrl+Shift+Z redo, to the first widget from the focus
// widget upwards that has that slot. Any other key, or a shortcut no widget takes, is
// dispatched normally.
class TidewellApplication : public QApplication {
    Q_OBJECT
public:
    TidewellApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The slot a key press asks for, or nullptr when it is not an editing shortcut.
    static const char* actionFor(const QKeyEvent& event);
    // Invokes action on start or the nearest ancestor having it; false when none has.
    static bool sendAction(const char* action, QWidget* start);
};
