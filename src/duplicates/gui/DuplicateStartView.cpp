/*
 * Builds the Duplicate File Cleaner's start page and turns a folder dropped on it into a
 * folderDropped signal. The two drag handlers share one test, droppedFolder: a drag is accepted on
 * entry only when its first URL is a local directory, and the drop runs the same test again before
 * emitting, so the signal only ever carries a directory path.
 */
#include "duplicates/gui/DuplicateStartView.h"

#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>

DuplicateStartView::DuplicateStartView(QWidget* parent) : QWidget(parent) {
    ModuleStyle::usePageColours(*this);
    // Without this the widget receives no dragEnterEvent or dropEvent at all.
    setAcceptDrops(true);

    auto* dropArea = new QLabel(this);
    dropArea->setGeometry(250, 70, 360, 220);
    dropArea->setPixmap(ImageStore::pixmap(QStringLiteral("dup_drop"), {360, 220}));

    ModuleStyle::addIntroduction(
        *this, QStringLiteral("Duplicate File Cleaner"),
        QStringLiteral("Drop a folder here, or click Add to choose one.\nIdentical copies are "
                       "found by content, whatever their names."),
        320);

    m_includeAppData =
        new QCheckBox(QStringLiteral("Include hidden and application folders"), this);
    m_includeAppData->setFont(ModuleStyle::font(13));
    ModuleStyle::setTextColor(*m_includeAppData, ModuleStyle::secondaryText());
    m_includeAppData->setToolTip(
        QStringLiteral("Files whose names start with a dot, and the folders where programs keep "
                       "their settings, caches and data"));
    // Must come before the move, so that width() is the tick's real width and the centring below
    // comes out right.
    m_includeAppData->adjustSize();
    m_includeAppData->move((ModuleStyle::kModuleAreaWidth - m_includeAppData->width()) / 2, 436);
}

QString DuplicateStartView::droppedFolder(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    // Only the first dropped item counts; an item that is not a local file gives an empty string,
    // which callers read as "no folder".
    if (urls.isEmpty() || !urls.first().isLocalFile()) {
        return {};
    }
    const QString path = urls.first().toLocalFile();
    // A dropped plain file also gives an empty string.
    return QFileInfo(path).isDir() ? path : QString();
}

void DuplicateStartView::dragEnterEvent(QDragEnterEvent* event) {
    // A drag left unaccepted here is refused, so the cursor shows no drop and dropEvent is not
    // reached for it.
    if (!droppedFolder(*event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void DuplicateStartView::dropEvent(QDropEvent* event) {
    const QString path = droppedFolder(*event->mimeData());
    if (!path.isEmpty()) {
        event->acceptProposedAction();
        emit folderDropped(path);
    }
}
