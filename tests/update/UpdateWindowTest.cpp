/*
 * Qt tests that drive UpdateCheckDialog against a local ReleaseServer. Each dialog gets a
 * description address and is started with windowDidLoad, and its pane is read once checkFinished
 * is emitted. The Site fixture points TIDEWELL_RESOURCES at a resources folder whose
 * StringMessage.plist holds release 105, and serves the site's descriptions. The tests check the
 * pane for each outcome, the layout of the feature list for a new release, and that rejecting the
 * dialog fades it out before hiding it.
 */
#include "support/ReleaseServer.h"
#include "support/TempTree.h"
#include "update/gui/UpdateCheckDialog.h"

#include <QLabel>
#include <QtTest>

using Pane = UpdateCheckDialog::Pane;

namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>\n";
}

// The installed copy is release 105; the site has the descriptions of the cases.
struct Site {
    TempTree tree;
    // Owned by Site and deleted in its destructor.
    ReleaseServer* server = nullptr;
    Site() {
        tree.write("res/StringMessage.plist",
                   plist("<key>VersionCheck</key><integer>105</integer>"));
        // Set before any dialog in a test is created.
        tree.setEnv("TIDEWELL_RESOURCES", (tree.root() / "res").string());
        tree.write("site/same.plist", plist("<key>VersionCheck</key><integer>105</integer>"));
        tree.write("site/new.plist", plist("<key>VersionCheck</key><string>106</string>"
                                           "<key>Version</key><string>2.1</string>"
                                           "<key>1</key><string>Faster scans.</string>"
                                           "<key>2</key><string>A tray panel.</string>"));
        // Started last, after every site file is written.
        server = new ReleaseServer(tree.root() / "site");
    }
    ~Site() { delete server; }
};

// Returns Checking when the dialog did not enter Checking right after windowDidLoad. No case
// expects Checking, so that comparison then fails. Otherwise it waits up to eight seconds for
// checkFinished and returns whatever pane is showing then.
Pane check(const QString& address) {
    UpdateCheckDialog window(nullptr, address);
    QSignalSpy finished(&window, &UpdateCheckDialog::checkFinished);
    window.show();
    window.windowDidLoad();
    if (window.pane() != Pane::Checking) {
        return Pane::Checking; // it must start checking
    }
    finished.wait(8000);
    return window.pane();
}

} // namespace

class UpdateWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsThePaneOfEachOutcome() {
        Site site;
        const struct {
            std::string path;
            Pane expected;
        } cases[] = {
            {"same.plist", Pane::UpToDate},
            {"new.plist", Pane::NewRelease},
            // The site answers but the description does not, or is not one.
            {"missing.plist", Pane::Unreadable},
            {"huge", Pane::Unreadable},
        };
        for (const auto& c : cases) {
            QCOMPARE(check(QString::fromStdString(site.server->url(c.path))), c.expected);
        }
        // One clock spans both the dead-address check and the slow one, bounding them together to
        // twelve seconds.
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(check(QString::fromStdString(ReleaseServer::deadUrl())), Pane::NoNetwork);
        QCOMPARE(check(QString::fromStdString(site.server->url("slow"))), Pane::Unreadable);
        QVERIFY(clock.elapsed() < 12000);
    }

    void newReleaseListsFeaturesFromTheTop() {
        Site site;
        // The dialog is never shown here; windowDidLoad alone starts the check.
        UpdateCheckDialog window(nullptr, QString::fromStdString(site.server->url("new.plist")));
        QSignalSpy finished(&window, &UpdateCheckDialog::checkFinished);
        window.windowDidLoad();
        QVERIFY(finished.wait(8000));
        QCOMPARE(window.versionLabel()->text(), QStringLiteral("New features of version 2.1:"));
        QWidget* document = window.showVersionScrollView();
        // The feature document has a fixed 446 by 157 size regardless of line count.
        QCOMPARE(document->size(), QSize(446, 157));
        const QList<QLabel*> lines = document->findChildren<QLabel*>();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0]->text(), QStringLiteral("1:Faster scans."));
        QCOMPARE(lines[1]->text(), QStringLiteral("2:A tray panel."));
        QCOMPARE(lines[0]->y(), 0);
        // QRect::bottom() is the last pixel row, so + 1 means the second label starts directly
        // below the first with no gap.
        QCOMPARE(lines[1]->y(), lines[0]->geometry().bottom() + 1);
        // The tooltip carries the feature text without its "1:" number.
        QCOMPARE(lines[0]->toolTip(), QStringLiteral("Faster scans."));
    }

    void escapeFadesOutThenCloses() {
        Site site;
        UpdateCheckDialog window(nullptr, QString::fromStdString(site.server->url("same.plist")));
        window.show();
        window.windowDidLoad();
        // Polls until the fade-in reaches full opacity, so the fade-out below starts from a known
        // state.
        QTRY_COMPARE(window.windowOpacity(), 1.0);
        window.reject();
        // Just after reject the window is still visible, because it fades out before hiding.
        QVERIFY(window.isVisible());
        QTRY_VERIFY(!window.isVisible());
    }
};

// The .moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(UpdateWindowTest)
#include "UpdateWindowTest.moc"
