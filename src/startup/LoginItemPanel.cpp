/*
 * Uses Qt's own file dialog, not the native one, to pick one existing file or a folder, recording
 * the highlighted path so that Add on a highlighted folder returns that folder in m_chosen.
 */
#include "startup/LoginItemPanel.h"

#include <QFileInfo>

LoginItemPanel::LoginItemPanel(QWidget* parent, const QString& folder)
    : QFileDialog(parent, QString(), folder) {
    setObjectName(QStringLiteral("LoginItemPanel"));
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setLabelText(QFileDialog::Accept, QStringLiteral("add"));
    resize(500, 300);
    connect(this, &QFileDialog::currentChanged, this,
            [this](const QString& path) { m_highlighted = path; });
}

void LoginItemPanel::accept() {
    const QStringList chosen = selectedFiles();
    const QString path = chosen.value(0);
    // Skips QFileDialog::accept, which would enter the folder, and closes the dialog with it
    // chosen.
    if (QFileInfo(path).isDir() && path == m_highlighted) {
        m_chosen = path;
        QDialog::accept();
        return;
    }
    m_chosen = path;
    QFileDialog::accept();
}
