#include "ShellFixture.h"
#include "common/KaLinkUrl.h"
#include "shell/MainWindow.h"
#include "shell/ScreenshotWriter.h"
#include "shell/TitleBar.h"
#include "shell/TitleBarButton.h"
#include "support/LogCapture.h"
#include "support/TempTree.h"

#include <QDesktopServices>
#include <QImage>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QtTest>

// Stands in for the desktop's URL handler.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

class AppDelegateTest : public QObject {
    Q_OBJECT
private slots:
    void launchShowsWindowWithInstantToolTips() {
        ShellFixture shell;
        shell.delegate.applicationDidFinishLaunching();
        QVERIFY(shell.delegate.window->isVisible());
        QVERIFY(shell.delegate.isOpenMainWindow);
        QCOMPARE(shell.delegate.window->size(), QSize(1090, 642));
        QCOMPARE(qApp->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
        QVERIFY(shell.delegate.statusItem != nullptr);
        QVERIFY(!shell.delegate.statusItem->icon().isNull());
    }

    void closingOnlyHidesTheWindow_data() {
        QTest::addColumn<bool>("fromTitleBar");
        QTest::newRow("close button") << true;
        QTest::newRow("window manager") << false;
    }
    void closingOnlyHidesTheWindow() {
        QFETCH(bool, fromTitleBar);
        ShellFixture shell;
        shell.delegate.applicationDidFinishLaunching();
        shell.click(4);

        if (fromTitleBar) {
            QTest::mouseClick(shell.delegate.window->findChild<TitleBar*>()->closeButton(),
                              Qt::LeftButton);
        } else {
            shell.delegate.window->close();
        }

        QVERIFY(!shell.delegate.window->isVisible());
        QVERIFY(!shell.delegate.isOpenMainWindow);
        QVERIFY(!QApplication::quitOnLastWindowClosed());
        shell.delegate.showMainWindow();
        QCOMPARE(shell.visibleScreen(), 4);
        QCOMPARE(shell.selectedEntry(), 4);
    }

    void reopenTogglesTheWindow() {
        ShellFixture shell;
        shell.delegate.applicationDidFinishLaunching();
        QVERIFY(shell.delegate.applicationShouldHandleReopen());
        QVERIFY(!shell.delegate.window->isVisible());
        QVERIFY(shell.delegate.applicationShouldHandleReopen());
        QVERIFY(shell.delegate.window->isVisible());
        QVERIFY(shell.delegate.isOpenMainWindow);
    }

    void logoFollowsTheColorScheme_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("logo");
        QTest::newRow("dark") << "'prefer-dark'" << true << "logo_dark";
        QTest::newRow("light") << "'prefer-light'" << false << "logo_light";
        QTest::newRow("absent") << "" << false << "logo_light";
    }
    void logoFollowsTheColorScheme() {
        QFETCH(QString, text);
        QFETCH(bool, dark);
        QFETCH(QString, logo);
        LogCapture log;
        ShellFixture shell;
        shell.colorScheme.reading = {text, dark};
        shell.delegate.addMenuBar();
        QCOMPARE(shell.delegate.logoName(), logo);
        QVERIFY(log.contains("--" + text.toStdString()));
    }

    void logoChangeIsFollowedWithoutRestart() {
        LogCapture log;
        ShellFixture shell;
        shell.colorScheme.reading = {QStringLiteral("'prefer-dark'"), true};
        shell.delegate.addMenuBar();
        QCOMPARE(shell.delegate.logoName(), QStringLiteral("logo_dark"));

        shell.colorScheme.announce({QStringLiteral("'default'"), false});
        QCOMPARE(shell.delegate.logoName(), QStringLiteral("logo_light"));
        const std::vector<std::string> lines = log.lines();
        QCOMPARE(lines.size(), size_t(3));
        QCOMPARE(lines.at(1), std::string("Dark mode changed"));
        QCOMPARE(lines.at(2), std::string("--'default'"));

        shell.colorScheme.announce({QStringLiteral("'prefer-dark'"), true});
        QCOMPARE(shell.delegate.logoName(), QStringLiteral("logo_dark"));
    }

    void helpCommandsOpenTheSettingsAddresses_data() {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QList<QUrl>>("opened");
        QTest::newRow("both addresses")
            << QStringLiteral("<key>SupportTeam</key><string>https://support.example.test/</string>"
                              "<key>OnlineHelp</key><string>https://help.example.test/</string>")
            << QList<QUrl>({QUrl(QStringLiteral("https://support.example.test/")),
                            QUrl(QStringLiteral("https://help.example.test/"))});
        QTest::newRow("no address") << QString() << QList<QUrl>();
    }

    void helpCommandsOpenTheSettingsAddresses() {
        QFETCH(QString, english);
        QFETCH(QList<QUrl>, opened);
        TempTree tree;
        tree.setEnv("LANGUAGE", "en");
        tree.write("res/StringMessage.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                   "<key>en</key><dict>" +
                       english.toStdString() + "</dict></dict></plist>");
        tree.setEnv("TIDEWELL_RESOURCES", (tree.root() / "res").string());
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        ShellFixture shell;

        shell.delegate.supportCenterAction();
        shell.delegate.onlineHelp();

        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(recorder.opened, opened);
    }

    void screenshotsShowEachModuleInTurn() {
        TempTree tree;
        const QString dir = QString::fromStdString((tree.root() / "shots").string());
        ShellFixture shell;
        QString error;
        QVERIFY2(ScreenshotWriter::write(shell.delegate, dir, &error), qPrintable(error));
        const QStringList expected = {QStringLiteral("00-system-status.png"),
                                      QStringLiteral("01-junk-cleaner.png"),
                                      QStringLiteral("02-uninstaller.png"),
                                      QStringLiteral("03-duplicate-file-cleaner.png"),
                                      QStringLiteral("04-large-old-file-cleaner.png"),
                                      QStringLiteral("05-disk-manager.png"),
                                      QStringLiteral("06-memory-manager.png"),
                                      QStringLiteral("07-startup-items-manager.png"),
                                      QStringLiteral("08-internet-cleaner.png"),
                                      QStringLiteral("09-file-shredder.png")};
        QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name), expected);
        for (const QString& name : expected) {
            QCOMPARE(QImage(QDir(dir).filePath(name)).size(), QSize(1090, 642));
        }
        QCOMPARE(shell.selectedEntry(), 9);
    }
};

QTEST_MAIN(AppDelegateTest)
#include "AppDelegateTest.moc"
