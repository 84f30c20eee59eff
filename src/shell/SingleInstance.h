#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// Keeps one running Tidewell per user. A later launch reaches the running one over a local
// socket in the user's private runtime folder and asks it to toggle its window, handing over
// the activation token its launcher gave it (XDG_ACTIVATION_TOKEN): without it a Wayland
// desktop does not let the running window come forward.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);

    // $XDG_RUNTIME_DIR/tidewell-instance (Qt's private fallback folder without it).
    static QString defaultSocketPath();

    // Asks a running instance to toggle its window; false when none listens.
    bool notifyRunning() const;
    // A token as launchers make them (printable ASCII, no spaces, at most 255 bytes); anything
    // else is not passed on.
    static bool isActivationToken(const QByteArray& token);
    // Becomes the running instance. A socket file left by a crashed instance is replaced.
    bool listen();

signals:
    // activationToken: the later launch's token, empty when it had none.
    void reopenRequested(const QString& activationToken);

private:
    void acceptConnections();
    void readRequests(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server;
    QByteArray m_pendingToken;
};
