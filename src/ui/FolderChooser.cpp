/*
 * Opens a folder picker over the screen's window without blocking it, and hands the chosen folder
 * to a callback.
 */
#include "ui/FolderChooser.h"

#include <QFileDialog>

void FolderChooser::open(QWidget* screen, const QString& start,
                         std::function<void(const QString&)> chosen) {
    // The dialog's parent is screen's top-level window rather than screen, so the window-modal
    // sheet attaches to that window.
    auto* chooser = new QFileDialog(screen->window(), QStringLiteral("Choose a path to search"));
    chooser->setFileMode(QFileDialog::Directory);
    chooser->setOption(QFileDialog::ShowDirsOnly);
    chooser->setLabelText(QFileDialog::Accept, QStringLiteral("Choose"));
    if (!start.isEmpty()) {
        chooser->setDirectory(start);
    }
    chooser->setWindowModality(Qt::WindowModal);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // With screen as the connection context, the callback is dropped if screen is destroyed first.
    // Only the first selected folder reaches chosen, and an empty selection calls nothing.
    QObject::connect(chooser, &QFileDialog::filesSelected, screen,
                     [chosen = std::move(chosen)](const QStringList& folders) {
                         if (!folders.isEmpty()) {
                             chosen(folders.first());
                         }
                     });
    chooser->open();
}
