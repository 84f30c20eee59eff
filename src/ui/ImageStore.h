#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// The application's own images, looked up by the names the screens use. A name may carry
// "@2x" and ".png" or not ("ic_app@2x", "ic_system@2x.png", "sel" all work): both are
// stripped and the drawing is taken from the compiled-in resources (:/images/<base>.svg,
// else .png).
class ImageStore {
public:
    // The resource path for a name, or an empty string when there is no such image.
    static QString resourcePath(const QString& name);

    // The image rendered at the given logical size (its natural size when empty), sharp
    // on high-density screens. A null pixmap when the name is unknown.
    static QPixmap pixmap(const QString& name, QSize size = {}, qreal devicePixelRatio = 1.0);

    // The image in one colour, its shape kept: dark glyphs made light for a dark panel.
    static QPixmap tinted(const QPixmap& image, const QColor& colour);

    // The base name: "ic_app@2x.png" gives "ic_app".
    static QString baseName(const QString& name);
};
