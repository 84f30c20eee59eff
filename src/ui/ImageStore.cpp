/*
 * Finds the application's images in the compiled-in resources and renders them to pixmaps at a
 * requested size and pixel ratio. resourcePath registers the resources once, strips the name with
 * baseName and tries .svg before .png. pixmap then looks in QPixmapCache under a key of path, size
 * and ratio and renders only on a miss. tinted recolours a pixmap it is given.
 */
#include "ui/ImageStore.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

// The images are compiled into the static GUI library, whose resources are not registered
// by themselves; Q_INIT_RESOURCE must stand outside any namespace.
static bool registerImages() {
    Q_INIT_RESOURCE(tidewell_images);
    return true;
}

namespace {

void ensureImagesRegistered() {
    // A function-local static is initialised once, in a thread-safe way, so the resources register
    // on the first lookup and never again.
    [[maybe_unused]] static const bool registered = registerImages();
}

// For example, ":/images/sel.svg" at 20x20 with ratio 2 gives ":/images/sel.svg@20x20@2".
QString cacheKey(const QString& path, QSize size, qreal devicePixelRatio) {
    return QStringLiteral("%1@%2x%3@%4")
        .arg(path)
        .arg(size.width())
        .arg(size.height())
        .arg(devicePixelRatio);
}

QPixmap render(const QString& path, QSize size, qreal devicePixelRatio) {
    // A bitmap is loaded at its own resolution and, for a non-empty size, stretched to that size
    // without keeping its aspect ratio. The pixel ratio is not applied to it.
    if (!path.endsWith(QLatin1String(".svg"))) {
        QPixmap image(path);
        return size.isEmpty() ? image
                              : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QSvgRenderer renderer(path);
    const QSize logical = size.isEmpty() ? renderer.defaultSize() : size;
    // An SVG is drawn into a buffer of size times ratio. For example, 20x20 at ratio 2 gives 40x40
    // device pixels, marked with ratio 2 so it paints as 20x20 logical pixels.
    QPixmap image(logical * devicePixelRatio);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(logical)));
    return image;
}

} // namespace

QString ImageStore::baseName(const QString& name) {
    QString base = name;
    if (base.endsWith(QLatin1String(".png"))) {
        base.chop(4);
    }
    if (base.endsWith(QLatin1String("@2x"))) {
        base.chop(3);
    }
    return base;
}

QString ImageStore::resourcePath(const QString& name) {
    ensureImagesRegistered();
    const QString base = QStringLiteral(":/images/") + baseName(name);
    for (const auto* suffix : {".svg", ".png"}) {
        QString path = base + QLatin1String(suffix);
        if (QFile::exists(path)) {
            return path;
        }
    }
    return {};
}

QPixmap ImageStore::tinted(const QPixmap& image, const QColor& colour) {
    QPixmap result = image;
    QPainter painter(&result);
    // SourceIn keeps the image's alpha and replaces every colour with colour, so transparent parts
    // stay transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), colour);
    return result;
}

QPixmap ImageStore::pixmap(const QString& name, QSize size, qreal devicePixelRatio) {
    const QString path = resourcePath(name);
    if (path.isEmpty()) {
        return {};
    }
    // Sidebar cells and check boxes ask for the same few images over and over.
    const QString key = cacheKey(path, size, devicePixelRatio);
    QPixmap image;
    // On a miss the image is rendered and inserted. A name with no resource has already returned
    // above and is never cached.
    if (!QPixmapCache::find(key, &image)) {
        image = render(path, size, devicePixelRatio);
        QPixmapCache::insert(key, image);
    }
    return image;
}
