/*
 * Reads the desktop's light or dark preference and reports changes to it. On its first call,
 * read() picks a route: the settings portal over the session bus if it answers, else the gsettings
 * tool, else none. The choice is kept in m_route, and a follower is started once for it: either a
 * SettingChanged subscription or a `gsettings monitor` child whose output triggers changed().
 * Later reads try only the chosen route, and after None they return the light default at once.
 * Portal and gsettings reads block the calling thread for up to their timeouts.
 */
#include "platform/desktop/gui/DesktopColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

const auto kPortalService = QLatin1String("org.freedesktop.portal.Desktop");
const auto kPortalPath = QLatin1String("/org/freedesktop/portal/desktop");
const auto kSettingsInterface = QLatin1String("org.freedesktop.portal.Settings");
const auto kAppearance = QLatin1String("org.freedesktop.appearance");
const auto kColorSchemeKey = QLatin1String("color-scheme");
const auto kGnomeSchema = QLatin1String("org.gnome.desktop.interface");

// A portal that is activatable but slow must not freeze the window at start.
constexpr int kPortalTimeoutMs = 1000;
// Bounds the whole gsettings run; a process still running after it is killed.
constexpr int kGSettingsTimeoutMs = 2000;

// Without this check libdbus would try X11 autolaunch, which can spawn a bus or stall.
bool sessionBusConfigured() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    // Without an explicit address, a socket at $XDG_RUNTIME_DIR/bus counts as a session bus; an
    // empty XDG_RUNTIME_DIR counts as none.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QLatin1String("/bus"));
}

QVariant unwrap(QVariant value) {
    // Loops rather than unwrapping once, so values wrapped in one layer or in two both end at the
    // plain value.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

QDBusMessage callPortal(const QString& method) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface, method);
    call << QString(kAppearance) << QString(kColorSchemeKey);
    // A timeout or a missing portal comes back as an error message rather than a reply, and
    // readPortal turns that into no reading.
    return QDBusConnection::sessionBus().call(call, QDBus::Block, kPortalTimeoutMs);
}

QString gsettingsProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("gsettings"));
}

} // namespace

DesktopColorScheme::DesktopColorScheme(QObject* parent) : ColorSchemeSource(parent) {}

DesktopColorScheme::~DesktopColorScheme() {
    // The monitor child would otherwise keep running; it is killed and given a second to be
    // reaped.
    if (m_monitor != nullptr) {
        m_monitor->kill();
        m_monitor->waitForFinished(1000);
    }
}

bool DesktopColorScheme::isDarkPortalValue(const QVariant& value) {
    const QVariant plain = unwrap(value);
    const int type = plain.metaType().id();
    // Int is accepted as well as UInt. For example, uint 1 reads as dark, while 0, 2 or a string
    // read as light.
    if (type != QMetaType::UInt && type != QMetaType::Int) {
        return false;
    }
    return plain.toInt() == 1;
}

bool DesktopColorScheme::isDarkGSettingsValue(const QString& printed) {
    QString nick = printed.trimmed();
    if (nick.size() >= 2 && nick.startsWith(QLatin1Char('\'')) &&
        nick.endsWith(QLatin1Char('\''))) {
        // Strips one pair of quotes: "'prefer-dark'" becomes prefer-dark and reads as dark. A lone
        // "'" has size 1 and is left as it is.
        nick = nick.mid(1, nick.size() - 2);
    }
    return nick.compare(QLatin1String("prefer-dark"), Qt::CaseInsensitive) == 0;
}

ColorSchemeReading DesktopColorScheme::read() {
    // When undecided, each route is tried in turn. A decided route retries only itself, so if it
    // fails later, read() gives the light default rather than falling back.
    if (m_route == Route::Undecided || m_route == Route::Portal) {
        if (auto reading = readPortal()) {
            if (m_route == Route::Undecided) {
                m_route = Route::Portal;
                followPortal();
            }
            return *reading;
        }
    }
    if (m_route == Route::Undecided || m_route == Route::GSettings) {
        if (auto reading = readGSettings()) {
            if (m_route == Route::Undecided) {
                m_route = Route::GSettings;
                followGSettings();
            }
            return *reading;
        }
    }
    // Nothing answered on the first read. None is remembered, and every later read returns the
    // empty, light reading without trying.
    if (m_route == Route::Undecided) {
        m_route = Route::None;
    }
    return {};
}

std::optional<ColorSchemeReading> DesktopColorScheme::readPortal() const {
    if (!sessionBusConfigured() || !QDBusConnection::sessionBus().isConnected()) {
        return std::nullopt;
    }
    QDBusMessage reply = callPortal(QStringLiteral("ReadOne"));
    // Portals before version 2 only have the deprecated Read.
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
        reply = callPortal(QStringLiteral("Read"));
    }
    // A refused key, a timeout or an absent portal all end here with no reading, which lets read()
    // go on to gsettings.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    const QVariant value = reply.arguments().constFirst();
    // The text is only for the log, for example "org.freedesktop.appearance color-scheme=1".
    // Darkness is judged from the original value, which isDarkPortalValue unwraps itself.
    return ColorSchemeReading{kAppearance + QLatin1Char(' ') + kColorSchemeKey + QLatin1Char('=') +
                                  unwrap(value).toString(),
                              isDarkPortalValue(value)};
}

std::optional<ColorSchemeReading> DesktopColorScheme::readGSettings() const {
    const QString program = gsettingsProgram();
    if (program.isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    process.start(program, {QStringLiteral("get"), kGnomeSchema, kColorSchemeKey});
    // A hung gsettings is killed and reaped within a second before giving up on this route.
    if (!process.waitForFinished(kGSettingsTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return std::nullopt;
    }
    // gsettings prints, for example, "'prefer-dark'" plus a newline. The trimmed output is kept as
    // the log text.
    const QString printed = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return ColorSchemeReading{printed, isDarkGSettingsValue(printed)};
}

void DesktopColorScheme::followPortal() {
    // The string-based SLOT form lets QtDBus match the signal's (ssv) arguments to the slot. The
    // result is not checked, so a failed subscription just means changed() is never emitted.
    QDBusConnection::sessionBus().connect(kPortalService, kPortalPath, kSettingsInterface,
                                          QStringLiteral("SettingChanged"), this,
                                          SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

void DesktopColorScheme::onSettingChanged(const QString& nameSpace, const QString& key,
                                          const QDBusVariant& /*value*/) {
    // Other keys and namespaces are ignored. The new value is not used either; listeners call
    // read() again.
    if (nameSpace == kAppearance && key == kColorSchemeKey) {
        emit changed();
    }
}

void DesktopColorScheme::followGSettings() {
    // Parented to this object, so it is deleted with it; the destructor kills the process first.
    m_monitor = new QProcess(this);
    // stderr goes to the shell's own stderr, so only stdout lines reach the handler below.
    m_monitor->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_monitor, &QProcess::readyReadStandardOutput, this, [this] {
        // Each output line only signals a change; the text is drained and discarded, and the value
        // is fetched again through read().
        m_monitor->readAllStandardOutput();
        emit changed();
    });
    // Started only when the route becomes GSettings; whether the start succeeds is not checked.
    m_monitor->start(gsettingsProgram(),
                     {QStringLiteral("monitor"), kGnomeSchema, kColorSchemeKey});
}
