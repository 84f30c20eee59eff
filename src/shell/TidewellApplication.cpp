#include "shell/TidewellApplication.h"

#include "ui/ImageStore.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWidget>

TidewellApplication::TidewellApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Tidewell"));
    setApplicationVersion(QLatin1String(TIDEWELL_VERSION));
    // The desktop matches our windows to the installed entry by this name; the icon is what
    // windows show before (or without) that entry.
    setDesktopFileName(QStringLiteral("org.tidewell.Tidewell"));
    setWindowIcon(QIcon(ImageStore::resourcePath(QStringLiteral("org.tidewell.Tidewell"))));
}

const char* TidewellApplication::actionFor(const QKeyEvent& event) {
    // The keypad flag says where a key sits, not which modifiers are held.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier) {
        switch (event.key()) {
        case Qt::Key_X:
            return "cut";
        case Qt::Key_C:
            return "copy";
        case Qt::Key_V:
            return "paste";
        case Qt::Key_Z:
            return "undo";
        case Qt::Key_A:
            return "selectAll";
        default:
            return nullptr;
        }
    }
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && event.key() == Qt::Key_Z) {
        return "redo";
    }
    return nullptr;
}

bool TidewellApplication::sendAction(const char* action, QWidget* start) {
    const QByteArray signature = QByteArray(action) + "()";
    for (QWidget* widget = start; widget != nullptr; widget = widget->parentWidget()) {
        if (widget->metaObject()->indexOfMethod(signature.constData()) >= 0) {
            return QMetaObject::invokeMethod(widget, action);
        }
    }
    return false;
}

bool TidewellApplication::notify(QObject* receiver, QEvent* event) {
    // Widgets only: a key press reaches the window first, then the focus widget.
    if (event->type() == QEvent::KeyPress && receiver->isWidgetType()) {
        const char* action = actionFor(*static_cast<QKeyEvent*>(event));
        if (action != nullptr && sendAction(action, static_cast<QWidget*>(receiver))) {
            event->accept();
            return true;
        }
    }
    return QApplication::notify(receiver, event);
}
