/*
 * A file dialog for picking one existing file or one folder to add.
 */
#include "startup/gui/LoginItemPanel.h"

#include <QFileInfo>

LoginItemPanel::LoginItemPanel(QWidget* parent, const QString& folder)
    : QFileDialog(parent, QString(), folder) {
    setObjectName(QStringLiteral("LoginItemPanel"));
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setLabelText(QFileDialog::Accept, QStringLiteral("add"));
    resize(500, 300);
}

void LoginItemPanel::accept() {
    // With nothing selected, value(0) gives an empty path.
    m_chosen = selectedFiles().value(0);
    // A folder closes the dialog through QDialog::accept, which skips the file dialog's step into
    // the folder.
    if (QFileInfo(m_chosen).isDir()) {
        QDialog::accept(); // NOLINT(bugprone-parent-virtual-call): past QFileDialog's own accept
        return;
    }
    QFileDialog::accept();
}
