#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// Keeps one running Tidewell per user. A later launch reaches the running one over a local
// socket in the user's private runtime folder and asks it to toggle its window.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);

    // $XDG_RUNTIME_DIR/tidewell-instance (Qt's private fallback folder without it).
    static QString defaultSocketPath();

    // Asks a running instance to toggle its window; false when none listens.
    bool notifyRunning() const;
    // Becomes the running instance. A socket file left by a crashed instance is replaced.
    bool listen();

signals:
    void reopenRequested();

private:
    void acceptConnections();
    void readRequests(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server;
};
