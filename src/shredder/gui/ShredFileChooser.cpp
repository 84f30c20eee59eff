#include "shredder/gui/ShredFileChooser.h"

ShredFileChooser::ShredFileChooser(QWidget* parent)
    : QFileDialog(parent, QStringLiteral("Choose items to erase")) {
    // Qt's own panel, so that folders can be taken along with files.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    setLabelText(QFileDialog::Accept, QStringLiteral("Add"));
    setDirectory(QStringLiteral("/"));
    setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
}

void ShredFileChooser::accept() {
    // QFileDialog would open a chosen folder instead of taking it.
    const QStringList chosen = selectedFiles();
    if (chosen.isEmpty()) {
        return;
    }
    emit filesSelected(chosen);
    QDialog::accept(); // NOLINT(bugprone-parent-virtual-call): past QFileDialog's own accept
}
