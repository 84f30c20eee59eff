/*
 * Exercises ImageStore's static helpers. baseName strips an @2x suffix and a .png extension, and
 * an unknown name gives an empty resource path and a null pixmap. Every image the interface uses
 * must load at its expected logical size and paint at least one visible pixel. A repeated request
 * with the same arguments returns the same pixmap, while another scale gives another size.
 */
#include "ui/ImageStore.h"

#include <QtTest>

class ImageStoreTest : public QObject {
    Q_OBJECT
private slots:
    void baseNameDropsScaleAndExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << "sel" << "sel";
        QTest::newRow("scale") << "ic_app@2x" << "ic_app";
        QTest::newRow("scale and png") << "ic_system@2x.png" << "ic_system";
        QTest::newRow("png only") << "logo_dark.png" << "logo_dark";
    }
    void baseNameDropsScaleAndExtension() {
        QFETCH(QString, name);
        QFETCH(QString, base);
        QCOMPARE(ImageStore::baseName(name), base);
    }

    void unknownNameGivesNullPixmap() {
        QVERIFY(ImageStore::resourcePath(QStringLiteral("no_such_image")).isEmpty());
        QVERIFY(ImageStore::pixmap(QStringLiteral("no_such_image")).isNull());
    }

    void everyImageRendersAtItsSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        const QSize icon(20, 20);
        for (const auto* module : {"status", "system", "app", "duplicate", "large", "disk",
                                   "quit", "startup", "internet", "shredder"}) {
            const QString base = QStringLiteral("ic_") + QLatin1String(module);
            QTest::newRow(qPrintable(base)) << base << icon;
            QTest::newRow(qPrintable(base + QStringLiteral("_active")))
                << base + QStringLiteral("_active@2x.png") << icon;
        }
        // The four check box images are all expected at 16 by 16.
        for (const auto* box : {"sel", "unsel", "halfsel", "disable"}) {
            QTest::newRow(box) << QString::fromLatin1(box) << QSize(16, 16);
        }
        QTest::newRow("logo_dark") << QStringLiteral("logo_dark") << QSize(22, 22);
        QTest::newRow("logo_light") << QStringLiteral("logo_light") << QSize(22, 22);
        QTest::newRow("bg_lt") << QStringLiteral("bg_lt") << QSize(230, 22);
        QTest::newRow("bg_rt") << QStringLiteral("bg_rt") << QSize(860, 22);
        QTest::newRow("sidebar_sel") << QStringLiteral("sidebar_sel") << QSize(230, 42);
    }
    void everyImageRendersAtItsSize() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QPixmap pixmap = ImageStore::pixmap(name);
        QCOMPARE(pixmap.size(), size);
        QVERIFY2(paintsSomething(pixmap.toImage()), qPrintable(name));
    }

    // A second request is served the same pixmap, and another size is not mixed up with it.
    void repeatedRequestsKeepTheirSize() {
        // 32 by 32 at scale 2.0 gives a 64 by 64 pixmap in device pixels. An equal cacheKey shows
        // the second call returned the same pixmap. The third call has no scale argument, gives 32
        // by 32, and is not confused with the scaled one.
        const QPixmap first = ImageStore::pixmap(QStringLiteral("sel"), QSize(32, 32), 2.0);
        const QPixmap again = ImageStore::pixmap(QStringLiteral("sel"), QSize(32, 32), 2.0);
        QCOMPARE(again.cacheKey(), first.cacheKey());
        QCOMPARE(first.size(), QSize(64, 64));
        QCOMPARE(ImageStore::pixmap(QStringLiteral("sel"), QSize(32, 32)).size(), QSize(32, 32));
    }

private:
    // Stops at the first pixel with nonzero alpha. An image that is fully transparent, such as one
    // where nothing was drawn, returns false.
    static bool paintsSomething(const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).alpha() > 0) {
                    return true;
                }
            }
        }
        return false;
    }
};

QTEST_MAIN(ImageStoreTest)
#include "ImageStoreTest.moc"
