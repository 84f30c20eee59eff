/*
 * Tests FileManagerReveal::showItem and the duplicate-results context menu against a private
 * dbus-daemon and a fake org.freedesktop.FileManager1. initTestCase starts the daemon, points the
 * session bus address at it, and routes file URLs to OpenedUrls. It also registers FakeFileManager
 * on a separate connection named "fm" from a worker thread, because showItem blocks on its D-Bus
 * call and the fake must answer from another thread. Before each test, init clears the opened URLs
 * and serves the name with calls that succeed. Each test then expects either one ShowItems call
 * carrying a percent-encoded file URI, or, when the service fails or is absent, the parent folder
 * opened instead.
 */
#include "platform/desktop/gui/FileManagerReveal.h"

#include "duplicates/DuplicateNodeData.h"
#include "duplicates/gui/DuplicateOutlineModel.h"
#include "duplicates/gui/DuplicateResultView.h"
#include "duplicates/gui/DuplicateViewController.h"
#include "platform/PrivateBusConfig.h"
#include "support/TempTree.h"
#include "support/TestRemoval.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDesktopServices>
#include <QMenu>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <QtTest>
#include <mutex>

namespace {

const QString kFileManager = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

// The session's file manager: records every call whatever its signature, then answers it
// or fails it.
class FakeFileManager : public QDBusVirtualObject {
public:
    // One recorded call, kept whole so a test can check its path, interface, member, D-Bus
    // signature and arguments.
    struct Call {
        QString path, interface, member, signature;
        QVariantList arguments;
    };

    // Runs on the fake's thread for each message on its path. The mutex is needed because the test
    // thread reads the list through calls(). The reply or Failed error is sent before returning
    // true, so the blocked caller wakes up either way.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        std::lock_guard lock(m_mutex);
        m_calls.push_back({message.path(), message.interface(), message.member(),
                           message.signature(), message.arguments()});
        connection.send(
            m_fail ? message.createErrorReply(QDBusError::Failed, QStringLiteral("no window"))
                   : message.createReply());
        return true;
    }
    QString introspect(const QString& /*path*/) const override { return {}; }

    // Sets whether later calls fail and forgets the earlier ones, so each test counts only its own
    // calls.
    void reset(bool fail) {
        std::lock_guard lock(m_mutex);
        m_fail = fail;
        m_calls.clear();
    }
    // Returns a copy taken under the lock, so the test can inspect it while the fake keeps
    // serving.
    std::vector<Call> calls() const {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    mutable std::mutex m_mutex;
    bool m_fail = false;
    std::vector<Call> m_calls;
};

// A folder whose name needs escaping in a URI, and its percent-encoded form.
const char* const kFolder = "ordner ä";
// The blank becomes %20, and ä becomes its two UTF-8 bytes %C3%A4.
const char* const kFolderEncoded = "ordner%20%C3%A4";

// The tree root is added as it stands. The result matches only while the root path holds no
// characters that would need escaping.
QString fileUri(const TempTree& tree, const QString& encoded) {
    return QStringLiteral("file://") + QString::fromStdString(tree.root().string()) +
           QLatin1Char('/') + encoded;
}

} // namespace

// Takes the file URLs QDesktopServices would hand to the desktop's opener (xdg-open or the
// portal; the offscreen platform has none).
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by the slot name given to setUrlHandler, which is why it must be
    // a slot.
    void open(const QUrl& url) { urls << url; }
};

class FileManagerRevealTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // No service folders: a file manager installed here must not be started instead.
        const std::string config = m_tree.write("bus.conf", kPrivateBusConfig).string();
        // --print-address=1 makes the daemon write its address on standard output, where it is
        // read just below. --nofork keeps the daemon as m_bus's own process, so kill can stop it.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--config-file=") + QString::fromStdString(config),
                     QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(5000)) {
            QSKIP("dbus-daemon is not available");
        }
        QVERIFY(m_bus.waitForReadyRead(5000));
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        // Set before the first use of the session bus, which Qt keeps for the process.
        m_tree.setEnv("DBUS_SESSION_BUS_ADDRESS", m_address.toStdString());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opened, "open");
        // The file manager serves from its own thread while the reveal blocks on its call.
        m_thread.start();
        m_fileManager.moveToThread(&m_thread);
        bool registered = false;
        // Registration runs on the worker thread and blocks until it is done, so the connection
        // serves from that thread and registered is set before it is checked.
        QMetaObject::invokeMethod(
            &m_fileManager,
            [this, &registered] {
                // A separate named connection to the same bus, so the fake is a different peer
                // from the connection showItem calls from.
                registered = QDBusConnection::connectToBus(m_address, QStringLiteral("fm"))
                                 .registerVirtualObject(kFileManagerPath, &m_fileManager);
            },
            Qt::BlockingQueuedConnection);
        QVERIFY(registered);
    }

    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // Qt only moves an object away from the thread it lives on, so the fake is moved back from
        // the worker before that thread is stopped.
        QMetaObject::invokeMethod(
            &m_fileManager,
            [this] {
                QDBusConnection::disconnectFromBus(QStringLiteral("fm"));
                m_fileManager.moveToThread(qApp->thread());
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
        // The daemon is killed last, after the fake's connection is gone.
        m_bus.kill();
        m_bus.waitForFinished();
    }

    void init() {
        m_opened.urls.clear();
        // Every test starts with the name served and with calls answered successfully.
        serve(true, false);
    }

    void revealSendsShowItemsWithAFileUri_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plain") << QStringLiteral("plain.txt") << QStringLiteral("plain.txt");
        QTest::newRow("blanks") << QStringLiteral("two  blanks.txt")
                                << QStringLiteral("two%20%20blanks.txt");
        QTest::newRow("non-ASCII")
            << QStringLiteral("grüße ü.txt") << QStringLiteral("gr%C3%BC%C3%9Fe%20%C3%BC.txt");
        // '#', '%' and '?' would otherwise end the path or start an escape, so they must be
        // encoded as well.
        QTest::newRow("URI delimiters")
            << QStringLiteral("#1 100%?.txt") << QStringLiteral("%231%20100%25%3F.txt");
    }
    void revealSendsShowItemsWithAFileUri() {
        QFETCH(QString, name);
        QFETCH(QString, encoded);
        const QString path = QString::fromStdString(m_tree.root().string()) + QLatin1Char('/') +
                             QString::fromUtf8(kFolder) + QLatin1Char('/') + name;

        // Nothing is written at this path, yet the reveal is expected to succeed.
        QVERIFY(FileManagerReveal::showItem(path));

        const QString expected =
            fileUri(m_tree, QLatin1String(kFolderEncoded) + QLatin1Char('/') + encoded);
        expectShowItems(expected);
        // A successful reveal must not also open the folder.
        QVERIFY(m_opened.urls.isEmpty());
    }

    void withoutAFileManagerOpensTheFolder_data() {
        QTest::addColumn<bool>("served");
        QTest::newRow("file manager fails") << true;
        QTest::newRow("no file manager") << false;
    }
    // A failing service and a missing service both make showItem return false. In both cases the
    // file's parent folder is opened once, as an encoded file URL.
    void withoutAFileManagerOpensTheFolder() {
        QFETCH(bool, served);
        serve(served, true);
        const QString folder = QString::fromStdString(m_tree.root().string()) + QLatin1Char('/') +
                               QString::fromUtf8(kFolder);

        QVERIFY(!FileManagerReveal::showItem(folder + QStringLiteral("/a b.txt")));

        QCOMPARE(m_opened.urls.size(), 1);
        QCOMPARE(m_opened.urls.front().toLocalFile(), folder);
        QCOMPARE(QString::fromLatin1(m_opened.urls.front().toEncoded()),
                 fileUri(m_tree, QLatin1String(kFolderEncoded)));
    }

    void duplicateCopyMenuOpensAndReveals() {
        // Two files with the same bytes in one folder form a duplicate group. One copy's menu must
        // then open that file and reveal it.
        const std::string relative = std::string(kFolder) + "/ä #1.txt";
        m_tree.write(relative, "same bytes");
        m_tree.write(std::string(kFolder) + "/copy.txt", "same bytes");
        DuplicateCleanerView::Options options;
        options.delayBtnChangeStateTime = 10;
        options.authorization = &testRemoval();
        DuplicateViewController screen(options);
        // Dropping the folder on the view starts the search. QTRY_COMPARE polls until the view
        // reaches page 2, and only then is the results tree searched.
        screen.logic()->viewDragAction(QString::fromStdString((m_tree.root() / kFolder).string()));
        QTRY_COMPARE(screen.indexPage(), 2);
        QMenu* menu = menuForCopy(*screen.logic(), (m_tree.root() / relative).string());
        QVERIFY(menu);
        const QString encoded =
            fileUri(m_tree, QLatin1String(kFolderEncoded) + QStringLiteral("/%C3%A4%20%231.txt"));

        // Open goes through QDesktopServices, so OpenedUrls receives the file itself rather than
        // its folder.
        triggerAction(*menu, QStringLiteral("Open"));
        QCOMPARE(m_opened.urls.size(), 1);
        QCOMPARE(m_opened.urls.front().toLocalFile().toStdString(),
                 (m_tree.root() / relative).string());
        QCOMPARE(QString::fromLatin1(m_opened.urls.front().toEncoded()), encoded);

        // The name is still served with calls answered, as init left it, so exactly one ShowItems
        // with the same encoded URI is expected.
        triggerAction(*menu, QStringLiteral("Reveal in Folder"));
        expectShowItems(encoded);
        // The test owns the returned menu and deletes it here.
        delete menu;
    }

private:
    // Whether the file manager's name is on the bus, and whether it fails its calls.
    void serve(bool served, bool fail) {
        m_fileManager.reset(fail);
        // Service-name changes run on the fake's thread and block until they are done, so the bus
        // state is settled before showItem runs.
        QMetaObject::invokeMethod(
            &m_fileManager,
            [served] {
                QDBusConnection connection(QStringLiteral("fm"));
                if (served) {
                    connection.registerService(kFileManager);
                } else {
                    connection.unregisterService(kFileManager);
                }
            },
            Qt::BlockingQueuedConnection);
    }

    // Requires exactly one call since the last reset: ShowItems with signature "ass", a list
    // holding only the given URI, and an empty second string.
    void expectShowItems(const QString& uri) {
        const std::vector<FakeFileManager::Call> calls = m_fileManager.calls();
        QCOMPARE(calls.size(), size_t(1));
        const FakeFileManager::Call& call = calls.front();
        QCOMPARE(call.path, kFileManagerPath);
        QCOMPARE(call.interface, kFileManager);
        QCOMPARE(call.member, QStringLiteral("ShowItems"));
        QCOMPARE(call.signature, QStringLiteral("ass"));
        QCOMPARE(call.arguments.at(0).toStringList(), QStringList{uri});
        QCOMPARE(call.arguments.at(1).toString(), QString());
    }

    // Walks each group's copies to find the node whose name is the full path, then asks the view
    // for that row's context menu. Returns null if no copy matches.
    static QMenu* menuForCopy(DuplicateCleanerView& logic, const std::string& path) {
        for (const auto& group : logic.treeData()->children()) {
            for (const auto& copy : group->children()) {
                const auto& data = static_cast<const DuplicateNodeData&>(copy->nodeData());
                if (data.name == path) {
                    return logic.menuForRow(logic.resultView()->model()->indexOf(copy.get()));
                }
            }
        }
        return nullptr;
    }

    // Triggers the first action with exactly this text. QFAIL returns only from this helper, so
    // the caller carries on after a missing action.
    static void triggerAction(QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions()) {
            if (action->text() == text) {
                action->trigger();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no action ") + text));
    }

    // Members are destroyed in reverse order, so the tree goes last, after the fake, the thread
    // and the bus process.
    TempTree m_tree;
    QProcess m_bus;
    QString m_address;
    QThread m_thread;
    FakeFileManager m_fileManager;
    OpenedUrls m_opened;
};

QTEST_MAIN(FileManagerRevealTest)
#include "FileManagerRevealTest.moc"
