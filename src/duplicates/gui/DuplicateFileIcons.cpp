/*
 * Resolves and caches the icons of result rows: a copy's icon comes from the platform icon
 * provider by its path, and a group's comes from the desktop theme by extension through the MIME
 * database. The two hashes hold every answer for the object's lifetime.
 */
#include "duplicates/gui/DuplicateFileIcons.h"

#include <QFileInfo>

QIcon DuplicateFileIcons::fallback() {
    return m_provider.icon(QFileIconProvider::File);
}

QIcon DuplicateFileIcons::forPath(const QString& path) {
    auto found = m_byPath.constFind(path);
    if (found != m_byPath.constEnd()) {
        return *found;
    }
    QIcon icon = m_provider.icon(QFileInfo(path));
    // A null icon from the provider falls back to the extension route; "/a/b.pdf" is looked up as
    // "pdf".
    if (icon.isNull()) {
        icon = forExtension(QFileInfo(path).suffix());
    }
    // The result is stored even when it came from the extension, so each path is resolved once.
    m_byPath.insert(path, icon);
    return icon;
}

QIcon DuplicateFileIcons::forExtension(const QString& extension) {
    auto found = m_byExtension.constFind(extension);
    if (found != m_byExtension.constEnd()) {
        return *found;
    }
    const QMimeType mime =
        m_mimes.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    // Tries the MIME type's own icon name, then its generic one, then the provider's plain file
    // icon.
    QIcon icon =
        QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), fallback()));
    m_byExtension.insert(extension, icon);
    return icon;
}
