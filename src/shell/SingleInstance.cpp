/*
 * Implements a line-based protocol over a local socket. A later launch calls notifyRunning, which
 * writes optional "token " and "startup " lines and then "reopen". The running instance, once
 * listen succeeds, accepts connections and parses their lines in readRequests. It holds the token
 * and startup id as pending until "reopen" arrives, then emits reopenRequested with both and
 * clears them. The pending values belong to the instance, not to a socket, and each value is
 * checked with isActivationToken both when sent and when received.
 */
#include "shell/SingleInstance.h"

#include "platform/desktop/X11StartupNotice.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <utility>

namespace {
// One second each for connecting and for writing the lines out.
constexpr int kTimeoutMs = 1000;
const QByteArray kReopen = QByteArrayLiteral("reopen\n");
// Sent before "reopen": an instance that does not know it reads past it.
const QByteArray kToken = QByteArrayLiteral("token ");
const QByteArray kStartupId = QByteArrayLiteral("startup ");
constexpr qsizetype kMaxTokenLength = 255;
} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)), m_server(new QLocalServer(this)) {
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

QString SingleInstance::defaultSocketPath() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QLatin1String("/tidewell-instance");
}

SingleInstance::Launch SingleInstance::thisLaunch() {
    return {qgetenv("XDG_ACTIVATION_TOKEN"), qgetenv("DESKTOP_STARTUP_ID")};
}

bool SingleInstance::notifyRunning(const Launch& launch) const {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    // False tells the caller that no instance is listening.
    if (!socket.waitForConnected(kTimeoutMs)) {
        return false;
    }
    if (isActivationToken(launch.activationToken)) {
        socket.write(kToken + launch.activationToken + '\n');
    }
    if (isActivationToken(launch.startupId)) {
        socket.write(kStartupId + launch.startupId + '\n');
    }
    socket.write(kReopen);
    // The result is not checked: once connected, true is returned even if this wait times out.
    socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen() {
    // Only called after notifyRunning() found nobody, so an existing file is stale.
    QLocalServer::removeServer(m_socketPath);
    return m_server->listen(m_socketPath);
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Each accepted socket deletes itself once the peer disconnects, so the server keeps no
        // list of them.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequests(socket); });
        // Lines may already be buffered when the connection is taken, so they are read at once as
        // well as on each later readyRead.
        readRequests(socket);
    }
}

bool SingleInstance::isActivationToken(const QByteArray& token) {
    // Wayland tokens and X11 startup ids are made alike by launchers: one rule for both.
    return X11StartupNotice::isStartupId(token.toStdString());
}

void SingleInstance::readRequests(QLocalSocket* socket) {
    while (socket->canReadLine()) {
        // The limit is sized from the token prefix: 255 + 6 + 2 = 263 bytes. A line cut at the
        // limit lacks its trailing newline and fails every check below.
        const QByteArray line = socket->readLine(kMaxTokenLength + kToken.size() + 2);
        if (line == kReopen) {
            // std::exchange hands over and clears the pending values, so a later "reopen" with no
            // token lines before it reports both empty.
            emit reopenRequested(QString::fromLatin1(std::exchange(m_pendingToken, {})),
                                 QString::fromLatin1(std::exchange(m_pendingStartupId, {})));
        } else if (line.startsWith(kToken) && line.endsWith('\n')) {
            const QByteArray token = line.mid(kToken.size()).chopped(1);
            // An invalid token clears any earlier pending one rather than leaving it in place.
            m_pendingToken = isActivationToken(token) ? token : QByteArray();
        } else if (line.startsWith(kStartupId) && line.endsWith('\n')) {
            const QByteArray id = line.mid(kStartupId.size()).chopped(1);
            m_pendingStartupId = isActivationToken(id) ? id : QByteArray();
        }
    }
}
