// The selected row's shape, laid down from its kept pixmap, looks as the shape stroked in place
// does, wherever the row lies and whatever width the table has had before.
#include "UI/Results/SelectedRowShape.h"

#include "UI/Theme/VistrelTheme.h"

#include <QPainter>
#include <QTest>

using namespace vistrel;

namespace {

QImage band() {
    QImage image(QSize(320, 100), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(245, 245, 247));
    return image;
}

void strokeInPlace(QImage& image, QPoint topLeft, QSize size) {
    QPainter painter(&image);
    QColor stroke = VistrelTheme::nsAccent();
    stroke.setAlphaF(0.65f);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(stroke, 1));
    painter.setBrush(VistrelTheme::nsRowSelection());
    painter.drawRoundedRect(QRectF(topLeft, size).adjusted(2.5, 1.5, -2.5, -1.5), 5, 5);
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

class SelectedRowShapeTests : public QObject {
    Q_OBJECT
  private slots:
    void looksAsStrokedInPlace() {
        struct Row {
            QPoint topLeft;
            QSize size;
        };
        SelectedRowShape shape;
        // A row at the top, one scrolled sideways and lower, then a narrower table.
        for (const Row& row : {Row{{0, 0}, {300, 25}}, Row{{-40, 50}, {300, 25}}, Row{{0, 25}, {180, 25}}}) {
            QImage expected = band();
            strokeInPlace(expected, row.topLeft, row.size);
            QImage laidDown = band();
            QPainter painter(&laidDown);
            shape.paint(painter, row.topLeft, row.size);
            painter.end();
            QVERIFY2(largestDifference(expected, laidDown) <= 2,
                     qPrintable(QString("row at %1,%2, %3 wide differs by %4")
                                    .arg(row.topLeft.x())
                                    .arg(row.topLeft.y())
                                    .arg(row.size.width())
                                    .arg(largestDifference(expected, laidDown))));
        }
    }
};

QTEST_MAIN(SelectedRowShapeTests)
#include "SelectedRowShapeTests.moc"
