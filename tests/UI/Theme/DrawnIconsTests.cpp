// Painted icons keep their last pixmaps, since buttons and lists ask for them at every paint, and
// draw anew once the palette they may take their colour from has changed.
#include "UI/Theme/DrawnIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>

namespace {

class CountingEngine : public vistrel::PaintedIconEngine {
  public:
    explicit CountingEngine(int& paints) : paints_(paints) {}
    void draw(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        ++paints_;
        painter->fillRect(rect, QGuiApplication::palette().color(QPalette::WindowText));
    }
    QIconEngine* clone() const override { return new CountingEngine(paints_); }

  private:
    int& paints_;
};

} // namespace

class DrawnIconsTests : public QObject {
    Q_OBJECT
  private slots:
    void keepsPixmapsUntilThePaletteChanges() {
        int paints = 0;
        const QIcon icon(new CountingEngine(paints));
        const QPixmap first = icon.pixmap(QSize(16, 16));
        QCOMPARE(icon.pixmap(QSize(16, 16)).cacheKey(), first.cacheKey());
        QCOMPARE(paints, 1);
        icon.pixmap(QSize(24, 24));
        icon.pixmap(QSize(16, 16), QIcon::Disabled);
        QCOMPARE(paints, 3);

        // Painting the icon lays down the kept pixmap of the size it covers.
        QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        icon.paint(&painter, QRect(4, 4, 16, 16));
        painter.end();
        QCOMPARE(paints, 3);
        QCOMPARE(canvas.pixelColor(12, 12), first.toImage().pixelColor(8, 8));
        QCOMPARE(canvas.pixelColor(30, 30).alpha(), 0);

        QPalette changed = QGuiApplication::palette();
        changed.setColor(QPalette::WindowText, QColor(250, 40, 10));
        QGuiApplication::setPalette(changed);
        const QImage repainted = icon.pixmap(QSize(16, 16)).toImage();
        QCOMPARE(paints, 4);
        QCOMPARE(repainted.pixelColor(8, 8), QColor(250, 40, 10));
    }
};

QTEST_MAIN(DrawnIconsTests)
#include "DrawnIconsTests.moc"
