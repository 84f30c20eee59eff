/*
 * Tests the single-instance handshake over a local socket file in a temporary tree. A launch first
 * tries notifyRunning and calls listen only when nobody answers. The listener emits
 * reopenRequested for a later notify, carrying the launcher's activation token and startup id. The
 * shell's reopen handler uses these to toggle the window. Tests that wait on the signal need the
 * event loop, so they use QSignalSpy::wait or QTRY_VERIFY.
 */
#include "shell/SingleInstance.h"

#include "ShellFixture.h"
#include "shell/MainWindow.h"
#include "support/TempTree.h"

#include <QtTest>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
QString socketPath(const TempTree& tree) {
    // Each test gets its own path under a fresh temporary root, so test runs cannot find each
    // other's listener.
    return QString::fromStdString((tree.root() / "tidewell-instance").string());
}

// What a crashed instance leaves behind: a socket file nobody listens on.
void leaveStaleSocket(const QString& path) {
    // Binding a Unix socket creates the file at the path, and closing it without listen leaves a
    // file that no one answers on.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    // Copies the path together with its terminating null, which constData provides.
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()) + 1);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}
} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void firstLaunchFindsNobody() {
        TempTree tree;
        SingleInstance first(socketPath(tree));
        // There is no listener at the path, so notify reports that no instance is running.
        QVERIFY(!first.notifyRunning());
        QVERIFY(first.listen());
    }

    void staleSocketIsReplaced() {
        TempTree tree;
        leaveStaleSocket(socketPath(tree));
        // Confirms that the leftover file really exists before the launch.
        QVERIFY(QFileInfo::exists(socketPath(tree)));

        SingleInstance first(socketPath(tree));
        // A socket file alone does not count as a running instance.
        QVERIFY(!first.notifyRunning());
        // listen succeeds despite the leftover file at its path.
        QVERIFY(first.listen());
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
        // A temporary second instance notifies and is destroyed at once; the signal arrives later
        // through the event loop.
        QVERIFY(SingleInstance(socketPath(tree)).notifyRunning());
        QVERIFY(reopened.wait(5000));
    }

    void secondLaunchTogglesTheWindow() {
        TempTree tree;
        ShellFixture shell;
        shell.delegate.applicationDidFinishLaunching();
        QVERIFY(QTest::qWaitForWindowActive(shell.delegate.window));
        SingleInstance running(socketPath(tree));
        QVERIFY(running.listen());
        // Wires the listener to the reopen handler the same way the application would.
        connect(&running, &SingleInstance::reopenRequested, &shell.delegate,
                &AppDelegate::applicationShouldHandleReopen);

        QVERIFY(SingleInstance(socketPath(tree)).notifyRunning());
        // The first reopen hides the active window and the second shows it again; QTRY_VERIFY
        // polls while events run.
        QTRY_VERIFY(!shell.delegate.window->isVisible());
        QVERIFY(SingleInstance(socketPath(tree)).notifyRunning());
        QTRY_VERIFY(shell.delegate.window->isVisible());
    }

    // The later launch's activation token (Wayland) and startup id (X11) reach the running
    // window, which hands them to the desktop; what is not a token is never passed on.
    void theLaunchersActivationTokenIsHandedOver() {
        const struct {
            const char* token; // null: the launch had none
            const char* handed;
            const char* startupId; // null: none
            const char* handedId;
        } cases[] = {
            {"gnome-shell/Tidewell/1234-5-host_TIME99", "gnome-shell/Tidewell/1234-5-host_TIME99",
             nullptr, ""},
            {nullptr, "", "xfce4-panel-77-host-tidewell-0_TIME42",
             "xfce4-panel-77-host-tidewell-0_TIME42"},
            {"two words", "", "two words", ""},
            {"line\nbreak", "", "quo\"te", ""},
            {"", "", "", ""},
        };
        // Each case sets or clears both variables. A notify must then deliver the expected token
        // and id as the signal's two arguments. Values containing a space, line break or quote
        // come through empty.
        for (const auto& c : cases) {
            TempTree tree;
            for (const auto& [name, value] : {std::pair{"XDG_ACTIVATION_TOKEN", c.token},
                                              std::pair{"DESKTOP_STARTUP_ID", c.startupId}}) {
                if (value != nullptr) {
                    tree.setEnv(name, value);
                } else {
                    ::unsetenv(name);
                }
            }
            SingleInstance running(socketPath(tree));
            QVERIFY(running.listen());
            QSignalSpy reopened(&running, &SingleInstance::reopenRequested);
            QVERIFY(SingleInstance(socketPath(tree)).notifyRunning());
            QVERIFY(reopened.wait(5000));
            QCOMPARE(reopened.at(0).at(0).toString(), QString::fromLatin1(c.handed));
            QCOMPARE(reopened.at(0).at(1).toString(), QString::fromLatin1(c.handedId));
        }
        ::unsetenv("DESKTOP_STARTUP_ID");
        // 255 bytes is the longest accepted token; 256 is rejected.
        QVERIFY(!SingleInstance::isActivationToken(QByteArray(256, 'a')));
        QVERIFY(SingleInstance::isActivationToken(QByteArray(255, 'a')));

        TempTree tree;
        // The token starts empty, so the later comparison shows that the handler wrote it.
        tree.setEnv("XDG_ACTIVATION_TOKEN", "");
        ShellFixture shell;
        shell.delegate.applicationDidFinishLaunching();
        shell.delegate.window->hide();
        // The handler shows the hidden window and puts the token into this process's environment.
        shell.delegate.applicationShouldHandleReopen(QStringLiteral("token-from-the-launcher"));
        QVERIFY(shell.delegate.window->isVisible());
        QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("token-from-the-launcher"));
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
