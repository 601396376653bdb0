// Scroll bars drawn band by band show exactly the pixels of one pass, at lengths that do and do
// not divide into whole bands; a kept bar, upright or sideways, is copied only while it looks the
// same.
#include "UI/Widgets/BandedScrollBarStyle.h"

#include <QScrollBar>
#include <QTest>

using namespace vistrel;

namespace {

// The image starts transparent, so places the style leaves unpainted are compared too.
QImage drawn(QScrollBar& bar) {
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    bar.render(&image);
    return image;
}

// Every bar below pages by 600 through a range from 0.
void setUp(QScrollBar& bar, QSize size, int value, int maximum = 5000) {
    // The range has to come before the value: a new bar runs from 0 to 99, and setValue() would
    // cut 1700 down to 99.
    bar.setRange(0, maximum);
    bar.setPageStep(600);
    bar.setValue(value);
    bar.resize(size);
}

// A bar of the default style in the given state.
QImage onePass(Qt::Orientation orientation, QSize size, int value, int maximum = 5000, bool enabled = true) {
    // A new bar in the default style for every call, so nothing kept from an earlier paint can
    // reach the expected picture.
    QScrollBar bar(orientation);
    setUp(bar, size, value, maximum);
    bar.setEnabled(enabled);
    return drawn(bar);
}

} // namespace

class BandedScrollBarStyleTests : public QObject {
    Q_OBJECT

  private slots:
    void bandsShowThePixelsOfOnePass_data() {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("value");
        QTest::newRow("whole bands") << Qt::Vertical << 640 << 1700;
        QTest::newRow("a part band, handle across a band edge") << Qt::Vertical << 577 << 2400;
        QTest::newRow("handle at the end") << Qt::Vertical << 590 << 5000;
        QTest::newRow("shorter than a band") << Qt::Vertical << 40 << 0;
        QTest::newRow("sideways") << Qt::Horizontal << 806 << 1700;
    }
    // Qt Test runs this once for each row of the function with the same name and the ending _data,
    // so the two must be renamed together.
    void bandsShowThePixelsOfOnePass() {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(int, length);
        QFETCH(int, value);
        QScrollBar bar(orientation);
        // The smaller side of the size hint is the bar's thickness, whichever way it lies.
        const int thickness = std::min(bar.sizeHint().width(), bar.sizeHint().height());
        setUp(bar, orientation == Qt::Vertical ? QSize(thickness, length) : QSize(length, thickness), value);
        // Taken before the banded style is set, so the two pictures differ in nothing but the
        // style.
        const QImage whole = drawn(bar);

        BandedScrollBarStyle style;
        bar.setStyle(&style);
        QCOMPARE(drawn(bar), whole);
    }

    void anUprightBarIsDrawnAgainWhenItsLookChanges() {
        BandedScrollBarStyle style;
        QScrollBar bar(Qt::Vertical);
        setUp(bar, QSize(14, 577), 0);
        bar.setStyle(&style);
        // The handle stays, moves across bands, to both ends, and changes its length with the range.
        for (int value : {1700, 1700, 2400, 5000, 0}) {
            // The second 1700 changes nothing, so a kept bar may answer it; the other values each
            // move the handle, and a stale copy would show.
            bar.setValue(value);
            QCOMPARE(drawn(bar), onePass(Qt::Vertical, bar.size(), value));
        }
        // The loop ended at 0, so the narrower range does not move the value. By Qt's usual rule
        // the handle grows from 600/5600 of the groove to 600/900.
        bar.setRange(0, 300);
        QCOMPARE(drawn(bar), onePass(Qt::Vertical, bar.size(), 0, 300));
        bar.resize(14, 430);
        QCOMPARE(drawn(bar), onePass(Qt::Vertical, bar.size(), 0, 300));
        bar.setEnabled(false);
        QCOMPARE(drawn(bar), onePass(Qt::Vertical, bar.size(), 0, 300, false));
    }

    void keptBarsServeEveryBarThatLooksTheSame() {
        BandedScrollBarStyle first;
        BandedScrollBarStyle second;
        QScrollBar shown(Qt::Vertical);
        QScrollBar another(Qt::Vertical);
        for (QScrollBar* bar : {&shown, &another})
            setUp(*bar, QSize(14, 577), 1700);
        shown.setStyle(&first);
        another.setStyle(&second);
        const QImage whole = onePass(Qt::Vertical, shown.size(), 1700);
        QCOMPARE(drawn(shown), whole);
        QCOMPARE(drawn(another), whole);
        // Another palette is another look.
        QPalette palette = another.palette();
        palette.setColor(QPalette::Window, QColor(20, 90, 40));
        palette.setColor(QPalette::Button, QColor(200, 40, 40));
        another.setPalette(palette);
        // onePass() takes no palette, so the recoloured bar to compare with is built by hand.
        QScrollBar plain(Qt::Vertical);
        setUp(plain, shown.size(), 1700);
        plain.setPalette(palette);
        const QImage recoloured = drawn(plain);
        // If the palette did not alter the default look, the last comparison would pass even with
        // the old picture.
        QVERIFY(recoloured != whole);
        QCOMPARE(drawn(another), recoloured);
    }

    void aSidewaysBarIsDrawnAfreshWhenItsLookChanges() {
        BandedScrollBarStyle style;
        QScrollBar bar(Qt::Horizontal);
        setUp(bar, QSize(806, 14), 0);
        bar.setStyle(&style);
        for (int value : {1700, 1700, 3000}) {
            bar.setValue(value);
            QCOMPARE(drawn(bar), onePass(Qt::Horizontal, bar.size(), value));
        }
        // The value stays 3000 while the groove shrinks, so the handle changes both its place and
        // its length.
        bar.resize(500, 14);
        QCOMPARE(drawn(bar), onePass(Qt::Horizontal, bar.size(), 3000));
        bar.setEnabled(false);
        QCOMPARE(drawn(bar), onePass(Qt::Horizontal, bar.size(), 3000, 5000, false));
    }
};

QTEST_MAIN(BandedScrollBarStyleTests)
#include "BandedScrollBarStyleTests.moc"
