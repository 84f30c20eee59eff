#pragma once

#include "platform/desktop/gui/ColorSchemeSource.h"

#include <QVariant>
#include <optional>

class QDBusVariant;
class QProcess;

// The desktop's colour scheme: the settings portal's org.freedesktop.appearance
// color-scheme over the session bus, else GNOME's org.gnome.desktop.interface color-scheme
// through the gsettings tool. Changes are followed through the portal's SettingChanged
// signal or, with gsettings only, a `gsettings monitor` child process. The route is chosen
// on the first read. Main thread only.
class DesktopColorScheme : public ColorSchemeSource {
    Q_OBJECT
public:
    explicit DesktopColorScheme(QObject* parent = nullptr);
    ~DesktopColorScheme() override;

    ColorSchemeReading read() override;

    // The portal's value is a uint, 1 meaning "prefer dark"; the deprecated Read wraps it in
    // a second variant layer. Anything else reads as light.
    static bool isDarkPortalValue(const QVariant& value);
    // gsettings prints the enum nick quoted: 'prefer-dark' is dark, anything else light.
    static bool isDarkGSettingsValue(const QString& printed);

private slots:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    enum class Route { Undecided, Portal, GSettings, None };

    std::optional<ColorSchemeReading> readPortal() const;
    std::optional<ColorSchemeReading> readGSettings() const;
    void followPortal();
    void followGSettings();

    Route m_route = Route::Undecided;
    QProcess* m_monitor = nullptr;
};
