/*
 * Checks how keyboard shortcuts reach widgets under TidewellApplication, and that windows carry
 * the application's identity. Ctrl+C, Ctrl+Z, Ctrl+Shift+Z and Ctrl+A on a focused child without
 * those actions must call the matching slot on the nearest ancestor that has one. Any other
 * combination must reach the child as an ordinary key. A real line edit is also driven through
 * typing, select-all, copy, undo and redo. `main` builds the application object before running the
 * test slots, so each check runs under it.
 */
#include "shell/TidewellApplication.h"

#include <QClipboard>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// A widget that answers some editing actions and records what reaches it.
class Responder : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Slot names in the order they arrived; the test compares the whole list, so a second delivery
    // of the same action would fail it.
    QStringList calls;

public slots:
    // Only these four actions exist here, so a shortcut such as Ctrl+V finds no slot on this
    // widget.
    void copy() { calls.append(QStringLiteral("copy")); }
    void undo() { calls.append(QStringLiteral("undo")); }
    void redo() { calls.append(QStringLiteral("redo")); }
    void selectAll() { calls.append(QStringLiteral("selectAll")); }
};

// A focusable child without editing actions of its own; records the keys it is given
// (the test's modifier presses included).
class Plain : public QWidget {
    Q_OBJECT
public:
    // The strong focus policy lets the test's `setFocus` make this child the focused widget the
    // key presses go to.
    explicit Plain(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    QList<int> keys;

protected:
    // Records the key, then ignores the event, so it still propagates to the parent as an
    // unhandled key.
    void keyPressEvent(QKeyEvent* event) override {
        keys.append(event->key());
        event->ignore();
    }
};

class TidewellApplicationTest : public QObject {
    Q_OBJECT
private slots:
    // `delivered` false means the shortcut was taken as an action and the child never saw its
    // letter key. Ctrl+Shift+C is not copy and reaches the child, while Ctrl+Shift+Z is redo. The
    // keypad flag does not change the match, and Ctrl+V falls through because Responder has no
    // paste slot.
    void shortcutsReachTheNearestResponder_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("delivered");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+C copies") << int(Qt::Key_C) << ctrl << "copy" << false;
        QTest::newRow("Ctrl+Z undoes") << int(Qt::Key_Z) << ctrl << "undo" << false;
        QTest::newRow("Ctrl+A selects all") << int(Qt::Key_A) << ctrl << "selectAll" << false;
        QTest::newRow("Ctrl+Shift+Z redoes")
            << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier) << "redo" << false;
        QTest::newRow("keypad flag ignored")
            << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::KeypadModifier) << "copy" << false;
        QTest::newRow("Ctrl+V without paste") << int(Qt::Key_V) << ctrl << "" << true;
        QTest::newRow("Ctrl+Alt+C")
            << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::AltModifier) << "" << true;
        QTest::newRow("Ctrl+Shift+C")
            << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::ShiftModifier) << "" << true;
        QTest::newRow("Shift+Z") << int(Qt::Key_Z) << int(Qt::ShiftModifier) << "" << true;
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << ctrl << "" << true;
    }
    // A fresh parent and child per row, so calls and keys hold only this row's press.
    void shortcutsReachTheNearestResponder() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, call);
        QFETCH(bool, delivered);
        Responder responder;
        auto* child = new Plain(&responder);
        child->setFocus();

        QTest::keyClick(child, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        // An empty `call` expects no action at all; otherwise exactly that one action, once.
        QCOMPARE(responder.calls, call.isEmpty() ? QStringList() : QStringList{call});
        // Counts only the letter key, because Plain also records the modifier presses `keyClick`
        // sends.
        QCOMPARE(child->keys.count(key), delivered ? 1 : 0);
    }

    // The desktop shows our icon on the window and matches it to the installed entry.
    void windowsCarryTheApplicationsIdentity() {
        // `main` constructed TidewellApplication, so this is the desktop file name it left on the
        // application.
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.tidewell.Tidewell"));
        QWidget window;
        // The window sets no icon of its own, so its icon comes from the application.
        const QImage icon = window.windowIcon().pixmap(QSize(64, 64)).toImage();
        QCOMPARE(icon.size(), QSize(64, 64));
        // Drawn, not a blank: an opaque middle inside a rounded tile.
        QCOMPARE(icon.pixelColor(32, 32).alpha(), 255);
        // The transparent corner and opaque centre tell a drawn rounded tile from an empty or
        // fully filled pixmap.
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
    }

    // The field sits in a shown window so it can hold focus and take the key clicks.
    void lineEditCopiesTypesAndRedoes() {
        QWidget window;
        auto* field = new QLineEdit(&window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(field);
        window.show();
        field->setFocus();

        QTest::keyClicks(field, QStringLiteral("ab"));
        // A shifted 'Z' types an upper-case letter, so the text becomes "abZ", not "abz".
        QTest::keyClick(field, 'Z', Qt::ShiftModifier);
        QCOMPARE(field->text(), QStringLiteral("abZ"));

        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abZ"));

        // Only checks that undo changed the text, since how much one undo takes back is not fixed
        // here.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        const QString undone = field->text();
        QVERIFY(undone != QStringLiteral("abZ"));
        // Redo must bring back exactly "abZ", the text before the undo.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(field->text(), QStringLiteral("abZ"));
    }
};

int main(int argc, char* argv[]) {
    // The application must exist before any widget is created, so it comes first.
    TidewellApplication app(argc, argv);
    TidewellApplicationTest test;
    // Runs every private slot of the test object, passing the command line to QTest.
    return QTest::qExec(&test, argc, argv);
}

#include "TidewellApplicationTest.moc"
