#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// Keeps one running Tidewell per user. A later launch reaches the running one over a local
// socket in the user's private runtime folder and asks it to toggle its window, handing over
// the activation token its launcher gave it (XDG_ACTIVATION_TOKEN): without it a Wayland
// desktop does not let the running window come forward. On X11 it hands over its startup id
// (DESKTOP_STARTUP_ID), so the running one can end that launch's feedback.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);

    // $XDG_RUNTIME_DIR/tidewell-instance (Qt's private fallback folder without it).
    static QString defaultSocketPath();

    // What this process's launcher gave it. The window system's plugin takes both out of the
    // environment when the application object is made, so main() reads them first.
    struct Launch {
        QByteArray activationToken; // XDG_ACTIVATION_TOKEN
        QByteArray startupId;       // DESKTOP_STARTUP_ID
    };
    static Launch thisLaunch();

    // Asks a running instance to toggle its window; false when none listens.
    bool notifyRunning(const Launch& launch = thisLaunch()) const;
    // A token or startup id as launchers make them (printable ASCII without spaces, quotes or
    // backslashes, at most 255 bytes); anything else is not passed on.
    static bool isActivationToken(const QByteArray& token);
    // Becomes the running instance. A socket file left by a crashed instance is replaced.
    bool listen();

signals:
    // The later launch's activation token and startup id, each empty when it had none.
    void reopenRequested(const QString& activationToken, const QString& startupId);

private:
    void acceptConnections();
    void readRequests(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server;
    QByteArray m_pendingToken;
    QByteArray m_pendingStartupId;
};
