// The application icon comes from the library's own resources and draws at every size the
// desktop asks for (tray, title bar, idle view).
#include "UI/Theme/AppIcon.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

class AppIconTests : public QObject {
    Q_OBJECT
  private slots:
    void drawsAtEverySize_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 48, 256})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void drawsAtEverySize() {
        QFETCH(int, size);
        const QIcon icon = vistrel::appIcon();
        QVERIFY(!icon.isNull());
        const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(size, size));
        // An opaque tile in the middle, transparent corners outside its rounding.
        QCOMPARE(qAlpha(image.pixel(size / 4, size * 3 / 4)), 255);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }
};

QTEST_MAIN(AppIconTests)
#include "AppIconTests.moc"
