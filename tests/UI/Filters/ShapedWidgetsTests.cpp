// A kept shape, laid down from its pixmap, looks as the shape painted in place does, wherever it
// lies and whatever size and look it had the time before.
#include "UI/Filters/ShapedWidgets.h"

#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace vistrel;

namespace {

QImage band() {
    QImage image(QSize(320, 100), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(245, 245, 247));
    return image;
}

// The largest difference of one colour channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

} // namespace

class ShapedWidgetsTests : public QObject {
    Q_OBJECT
  private slots:
    void keptShapeLooksAsPaintedInPlace() {
        struct Case {
            QRect bounds;
            RoundedShape shape;
        };
        const RoundedShape chip{RoundedShape::capsule, QColor(230, 110, 40), Qt::transparent, 0};
        const RoundedShape row{5, QColor(230, 110, 40, 60), QColor(230, 110, 40, 166), 1};
        KeptShape kept;
        // Each case changes one thing from the one before: place, size, look.
        const Case cases[] = {{QRect(0, 0, 80, 22), chip},
                              {QRect(37, 50, 80, 22), chip},
                              {QRect(37, 50, 120, 22), chip},
                              {QRect(-40, 20, 300, 23), row},
                              {QRect(-40, 20, 300, 23), {5, QColor(40, 110, 230, 60), row.stroke, 1}}};
        for (const Case& each : cases) {
            QImage expected = band();
            QPainter inPlace(&expected);
            each.shape.paint(inPlace, QRectF(each.bounds));
            inPlace.end();
            QImage laidDown = band();
            QPainter painter(&laidDown);
            kept.paint(painter, each.bounds, each.shape);
            painter.end();
            QVERIFY2(largestDifference(expected, laidDown) <= 2,
                     qPrintable(QString("shape at %1,%2, %3 wide differs by %4")
                                    .arg(each.bounds.x())
                                    .arg(each.bounds.y())
                                    .arg(each.bounds.width())
                                    .arg(largestDifference(expected, laidDown))));
        }
    }
};

QTEST_MAIN(ShapedWidgetsTests)
#include "ShapedWidgetsTests.moc"
