// The spinner copies its frames from images it drew before: a copy must show the spoke that leads
// now and the colour the spinner has now.
#include "UI/Status/ProgressSpinner.h"

#include <QTest>

using namespace vistrel;

namespace {

// The most opaque pixel's colour.
QColor mostOpaque(const QImage& image) {
    QColor found(0, 0, 0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor pixel = image.pixelColor(x, y); pixel.alpha() > found.alpha()) found = pixel;
    return found;
}

QImage shown(ProgressSpinner& spinner) {
    QImage image(spinner.size() * spinner.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(spinner.devicePixelRatioF());
    image.fill(Qt::transparent);
    spinner.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

} // namespace

class ProgressSpinnerTests : public QObject {
    Q_OBJECT
  private slots:
    void framesFollowTheLeadingSpokeAndTheColour() {
        ProgressSpinner spinner(ProgressSpinner::Size::small);
        QPalette palette = spinner.palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        spinner.setPalette(palette);
        spinner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&spinner));

        const QImage first = shown(spinner);
        QCOMPARE(shown(spinner), first);      // copied, unchanged
        QTRY_VERIFY(shown(spinner) != first); // the next spoke leads

        palette.setColor(QPalette::WindowText, Qt::red);
        spinner.setPalette(palette);
        const QColor red = mostOpaque(shown(spinner));
        QVERIFY(red.alpha() > 0);
        QCOMPARE(red.red(), 255);
        QCOMPARE(red.green(), 0);
        QCOMPARE(red.blue(), 0);
    }
};

QTEST_MAIN(ProgressSpinnerTests)
#include "ProgressSpinnerTests.moc"
