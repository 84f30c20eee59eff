/*
 * Checks how DesktopColorScheme chooses between dark and light. Two table-driven tests feed raw
 * portal values and printed gsettings strings to its static classifiers. Two end-to-end tests call
 * read() on a real gsettings keyfile store, and in an environment with nothing to read. The
 * keyfile test points GSettings at a temporary tree through environment variables and writes the
 * scheme with the gsettings tool. It then expects read() to return quickly with the printed text,
 * and changed to fire after the value is rewritten. The session bus address is empty or leads
 * nowhere, so only the gsettings route can answer.
 */
#include "platform/desktop/gui/DesktopColorScheme.h"

#include "support/TempTree.h"

#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

namespace {
// GSettings keeps its values in a key file below XDG_CONFIG_HOME, so no bus is needed;
// the schemas come from the system.
void useKeyfileSettings(TempTree& tree) {
    tree.setEnv("GSETTINGS_BACKEND", "keyfile");
    tree.setEnv("GSETTINGS_SCHEMA_DIR", "/usr/share/glib-2.0/schemas");
    tree.setEnv("XDG_RUNTIME_DIR", tree.mkdir("run").string());
}

// Runs the gsettings tool in the current environment, so it writes to whatever backend
// useKeyfileSettings chose. A non-zero exit is recorded as a failure, but QCOMPARE returns only
// from this helper, so the caller keeps running.
void setScheme(const char* nick) {
    QCOMPARE(
        QProcess::execute(QStringLiteral("gsettings"),
                          {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.interface"),
                           QStringLiteral("color-scheme"), QLatin1String(nick)}),
        0);
}

// Boxes a value in a QDBusVariant, the form D-Bus gives variant-typed replies in. Applying it
// twice builds the nested case that the classifier has to unwrap.
QVariant wrapped(const QVariant& value) {
    return QVariant::fromValue(QDBusVariant(value));
}
} // namespace

class DesktopColorSchemeTest : public QObject {
    Q_OBJECT
private slots:
    void portalValue_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("dark");
        // Only the value 1 counts as dark, whether unsigned or signed and however deeply it is
        // wrapped. Any other number, a string spelling "1", or an invalid QVariant reads as light.
        QTest::newRow("prefer dark") << QVariant(1u) << true;
        QTest::newRow("no preference") << QVariant(0u) << false;
        QTest::newRow("prefer light") << QVariant(2u) << false;
        QTest::newRow("unknown number") << QVariant(7u) << false;
        QTest::newRow("signed one") << QVariant(1) << true;
        QTest::newRow("wrapped once") << wrapped(QVariant(1u)) << true;
        QTest::newRow("wrapped twice") << wrapped(wrapped(QVariant(1u))) << true;
        QTest::newRow("wrapped light") << wrapped(wrapped(QVariant(2u))) << false;
        QTest::newRow("string") << QVariant(QStringLiteral("1")) << false;
        QTest::newRow("empty") << QVariant() << false;
    }
    void portalValue() {
        QFETCH(QVariant, value);
        QFETCH(bool, dark);
        QCOMPARE(DesktopColorScheme::isDarkPortalValue(value), dark);
    }

    void gsettingsValue_data() {
        QTest::addColumn<QString>("printed");
        QTest::addColumn<bool>("dark");
        // The printed form keeps the quotes gsettings prints. Case and a trailing newline are
        // ignored, but the whole quoted word must match, so 'dark' or a lone quote reads as light.
        QTest::newRow("prefer-dark") << "'prefer-dark'" << true;
        QTest::newRow("any case") << "'Prefer-Dark'" << true;
        QTest::newRow("with newline") << "'prefer-dark'\n" << true;
        QTest::newRow("default") << "'default'" << false;
        QTest::newRow("prefer-light") << "'prefer-light'" << false;
        QTest::newRow("odd word") << "'dark'" << false;
        QTest::newRow("lone quote") << "'" << false;
        QTest::newRow("empty") << "" << false;
    }
    void gsettingsValue() {
        QFETCH(QString, printed);
        QFETCH(bool, dark);
        QCOMPARE(DesktopColorScheme::isDarkGSettingsValue(printed), dark);
    }

    void gsettingsRouteReadsAndFollowsChanges_data() {
        QTest::addColumn<QString>("busAddress");
        QTest::newRow("no session bus") << "";
        // A bus address that points at no socket must not stall the read, any more than an empty
        // address does.
        QTest::newRow("dead session bus") << "unix:path=/nonexistent/tidewell-test-bus";
    }
    void gsettingsRouteReadsAndFollowsChanges() {
        QFETCH(QString, busAddress);
        TempTree tree;
        useKeyfileSettings(tree);
        tree.setEnv("DBUS_SESSION_BUS_ADDRESS", busAddress.toStdString());
        // Written before the object is built, so the first read already sees the dark value.
        setScheme("prefer-dark");

        DesktopColorScheme scheme;
        QElapsedTimer timer;
        timer.start();
        const ColorSchemeReading first = scheme.read();
        // The five-second bound makes the test fail if an unreachable session bus is waited on
        // instead of given up.
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(first.text, QStringLiteral("'prefer-dark'"));
        QVERIFY(first.dark);

        // The monitor may need a moment to watch the file: change until it reports.
        QSignalSpy changed(&scheme, &ColorSchemeSource::changed);
        // Alternating two light values makes every write differ from the one before. Both values
        // must read as light for the final check. At most ten one-second waits are spent.
        for (int attempt = 0; attempt < 10 && changed.isEmpty(); ++attempt) {
            setScheme(attempt % 2 == 0 ? "default" : "prefer-light");
            changed.wait(1000);
        }
        QVERIFY(!changed.isEmpty());
        QVERIFY(!scheme.read().dark);
    }

    void nothingToReadGivesLightQuickly() {
        TempTree tree;
        tree.setEnv("DBUS_SESSION_BUS_ADDRESS", "");
        tree.setEnv("XDG_RUNTIME_DIR", tree.mkdir("run").string());
        // With PATH on an empty folder no gsettings tool can be found, and the session bus is
        // empty, so read() must give empty text and light within two seconds.
        tree.setEnv("PATH", tree.mkdir("empty-bin").string());

        DesktopColorScheme scheme;
        QElapsedTimer timer;
        timer.start();
        const ColorSchemeReading reading = scheme.read();
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(reading.text.isEmpty());
        QVERIFY(!reading.dark);
    }
};

QTEST_MAIN(DesktopColorSchemeTest)
#include "DesktopColorSchemeTest.moc"
