/*
 * Runs a private dbus-daemon and serves a fake settings portal from a worker thread, then checks
 * that DesktopColorScheme reads the colour scheme through the older Read (a doubly wrapped
 * variant) and through ReadOne. It also checks that changed is emitted once for a colour-scheme
 * SettingChanged and not for an unrelated setting. initTestCase sets the bus address before any
 * session-bus use and points PATH at an empty folder, so no program can be found by name. Each
 * data row registers its portal on its own named connection and unregisters it at the end.
 */
#include "platform/desktop/gui/DesktopColorScheme.h"
#include "support/TempTree.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <atomic>

namespace {
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
} // namespace

// A settings portal before version 2: only the deprecated Read, whose answer is wrapped in
// two variant layers.
class PortalV1 : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Atomic because the test thread sets it while the portal thread reads it. As the test
    // expects, 1 reads as dark and 2 as not dark.
    std::atomic<uint> scheme{1};

public slots:
    QDBusVariant Read(const QString& /*nameSpace*/, const QString& /*key*/) {
        // The answer is a variant inside a variant, which the reader must unwrap twice.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme.load())));
    }

signals:
    void SettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);
};

// Version 2 adds ReadOne, answering the plain value.
class PortalV2 : public PortalV1 {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public slots:
    QDBusVariant ReadOne(const QString& /*nameSpace*/, const QString& /*key*/) {
        return QDBusVariant(scheme.load());
    }
};

class DesktopColorSchemePortalTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // --print-address=1 writes the bus address to standard output, read below as the first
        // line.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"),
                     QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(5000)) {
            QSKIP("dbus-daemon is not available");
        }
        QVERIFY(m_bus.waitForReadyRead(5000));
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        // Set before the first use of the session bus, which Qt keeps for the process.
        m_tree.setEnv("DBUS_SESSION_BUS_ADDRESS", m_address.toStdString());
        m_tree.setEnv("PATH", m_tree.mkdir("empty-bin").string());
        // One worker thread serves the portal for both data rows.
        m_thread.start();
    }

    void cleanupTestCase() {
        // The thread stops before the bus is killed.
        m_thread.quit();
        m_thread.wait();
        m_bus.kill();
        m_bus.waitForFinished();
    }

    void readsAndFollowsThePortal_data() {
        QTest::addColumn<bool>("version2");
        QTest::newRow("version 1") << false;
        QTest::newRow("version 2") << true;
    }
    void readsAndFollowsThePortal() {
        QFETCH(bool, version2);
        // A PortalV1 exports only Read, so the version 1 row checks reading without ReadOne.
        std::unique_ptr<PortalV1> portal(version2 ? new PortalV2 : new PortalV1);
        // The data tag names the connection, so each row can later disconnect its own connection
        // by that name.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        // The portal serves from its own thread while the scheme blocks on its calls.
        portal->moveToThread(&m_thread);
        bool registered = false;
        // The connection is made and the object exported in the portal's thread. Blocking makes
        // registered valid when checked, and keeps the by-reference captures alive.
        QMetaObject::invokeMethod(
            portal.get(),
            [&] {
                QDBusConnection service = QDBusConnection::connectToBus(m_address, name);
                registered =
                    service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
                    service.registerObject(
                        QStringLiteral("/org/freedesktop/portal/desktop"), portal.get(),
                        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
            },
            Qt::BlockingQueuedConnection);
        QVERIFY(registered);

        // Created after registration, so its first read finds the portal.
        DesktopColorScheme scheme;
        const ColorSchemeReading dark = scheme.read();
        QVERIFY(dark.dark);
        QCOMPARE(dark.text, QStringLiteral("org.freedesktop.appearance color-scheme=1"));

        QSignalSpy changed(&scheme, &ColorSchemeSource::changed);
        // Set before the signals, so a read prompted by them sees the new value.
        portal->scheme = 2;
        // Without a connection type this is queued to the portal's thread, where the object lives.
        // The unrelated setting is sent first.
        QMetaObject::invokeMethod(portal.get(), [&portal] {
            emit portal->SettingChanged(QStringLiteral("org.gnome.desktop.interface"),
                                        QStringLiteral("gtk-theme"),
                                        QDBusVariant(QStringLiteral("Adwaita")));
            emit portal->SettingChanged(kAppearance, kColorScheme, QDBusVariant(2u));
        });
        QVERIFY(changed.wait(5000));
        // The portal answers this call after both signals: any (wrong) count of the unrelated
        // setting, sent first, is in once the events they brought are delivered.
        QVERIFY(!scheme.read().dark);
        QCoreApplication::sendPostedEvents();
        // Exactly one: the gtk-theme signal must not count.
        QCOMPARE(changed.size(), 1);

        // moveToThread must run in the object's current thread, so the portal is pushed back from
        // its own thread. The unique_ptr then deletes it in the thread it belongs to.
        QMetaObject::invokeMethod(
            portal.get(),
            [&] {
                QDBusConnection::disconnectFromBus(name);
                portal->moveToThread(qApp->thread());
            },
            Qt::BlockingQueuedConnection);
    }

private:
    TempTree m_tree;
    QProcess m_bus;
    QString m_address;
    QThread m_thread;
};

QTEST_MAIN(DesktopColorSchemePortalTest)
#include "DesktopColorSchemePortalTest.moc"
