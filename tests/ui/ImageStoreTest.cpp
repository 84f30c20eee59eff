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
};

QTEST_MAIN(ImageStoreTest)
#include "ImageStoreTest.moc"
