#pragma once

#include <QObject>
#include <QString>

// One look at the desktop's colour scheme: the raw value as read (for the log, empty when
// nothing could be read) and whether it asks for dark.
struct ColorSchemeReading {
    QString text;
    bool dark = false;
};

// Where the shell learns the desktop's light or dark preference. Tests feed their own.
class ColorSchemeSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Reads the current preference; never blocks for long, never fails (absent = light).
    virtual ColorSchemeReading read() = 0;

signals:
    // The preference may have changed; read() again.
    void changed();
};
