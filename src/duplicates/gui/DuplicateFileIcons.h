#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>

// Icons of the files in the results: a copy's own icon, and a group's by its extension
// from the desktop's icon theme. Look-ups are slow and a view asks on every repaint, so
// answers are kept.
class DuplicateFileIcons {
public:
    QIcon forPath(const QString& path);
    QIcon forExtension(const QString& extension);

private:
    QIcon fallback();

    QFileIconProvider m_provider;
    QMimeDatabase m_mimes;
    QHash<QString, QIcon> m_byPath;
    QHash<QString, QIcon> m_byExtension;
};
