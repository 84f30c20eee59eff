#include "ui/ImageStore.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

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
    const QString base = QStringLiteral(":/images/") + baseName(name);
    for (const auto* suffix : {".svg", ".png"}) {
        const QString path = base + QLatin1String(suffix);
        if (QFile::exists(path)) {
            return path;
        }
    }
    return {};
}

QPixmap ImageStore::pixmap(const QString& name, QSize size, qreal devicePixelRatio) {
    const QString path = resourcePath(name);
    if (path.isEmpty()) {
        return {};
    }
    if (!path.endsWith(QLatin1String(".svg"))) {
        QPixmap image(path);
        return size.isEmpty() ? image : image.scaled(size, Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation);
    }
    QSvgRenderer renderer(path);
    const QSize logical = size.isEmpty() ? renderer.defaultSize() : size;
    QPixmap image(logical * devicePixelRatio);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(logical)));
    return image;
}
