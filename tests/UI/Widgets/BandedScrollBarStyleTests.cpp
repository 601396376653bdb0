// Scroll bars drawn band by band show exactly the pixels of one pass, at lengths that do and do
// not divide into whole bands; an upright bar's kept bands without the handle, and a sideways bar,
// are copied only while they look the same.
#include "UI/Widgets/BandedScrollBarStyle.h"

#include <QScrollBar>
#include <QTest>

using namespace vistrel;

namespace {

QImage drawn(QScrollBar& bar) {
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    bar.render(&image);
    return image;
}

// A bar of the default style in the given state.
QImage onePass(Qt::Orientation orientation, QSize size, int value, int maximum = 5000) {
    QScrollBar bar(orientation);
    bar.setRange(0, maximum);
    bar.setPageStep(600);
    bar.setValue(value);
    bar.resize(size);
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
    void bandsShowThePixelsOfOnePass() {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(int, length);
        QFETCH(int, value);
        QScrollBar bar(orientation);
        bar.setRange(0, 5000);
        bar.setPageStep(600);
        bar.setValue(value);
        const int thickness = std::min(bar.sizeHint().width(), bar.sizeHint().height());
        bar.resize(orientation == Qt::Vertical ? QSize(thickness, length) : QSize(length, thickness));
        const QImage whole = drawn(bar);

        BandedScrollBarStyle style;
        bar.setStyle(&style);
        QCOMPARE(drawn(bar), whole);
    }

    void anUprightBarKeepsOnlyWhatItsHandleDoesNotReach() {
        BandedScrollBarStyle style;
        QScrollBar bar(Qt::Vertical);
        bar.setRange(0, 5000);
        bar.setPageStep(600);
        bar.resize(14, 577);
        bar.setStyle(&style);
        // The handle moves across bands, to both ends, and changes its length with the range.
        for (int value : {1700, 2400, 5000, 0}) {
            bar.setValue(value);
            QCOMPARE(drawn(bar), onePass(Qt::Vertical, bar.size(), value));
        }
        bar.setRange(0, 300);
        QCOMPARE(drawn(bar), onePass(Qt::Vertical, bar.size(), 0, 300));
        bar.resize(14, 430);
        QCOMPARE(drawn(bar), onePass(Qt::Vertical, bar.size(), 0, 300));
        bar.setEnabled(false);
        QScrollBar disabled(Qt::Vertical);
        disabled.setRange(0, 300);
        disabled.setPageStep(600);
        disabled.resize(bar.size());
        disabled.setEnabled(false);
        QCOMPARE(drawn(bar), drawn(disabled));
    }

    void aSidewaysBarIsDrawnAfreshWhenItsLookChanges() {
        BandedScrollBarStyle style;
        QScrollBar bar(Qt::Horizontal);
        bar.setRange(0, 5000);
        bar.setPageStep(600);
        bar.resize(806, 14);
        bar.setStyle(&style);
        for (int value : {1700, 1700, 3000}) {
            bar.setValue(value);
            QCOMPARE(drawn(bar), onePass(Qt::Horizontal, bar.size(), value));
        }
        bar.resize(500, 14);
        QCOMPARE(drawn(bar), onePass(Qt::Horizontal, bar.size(), 3000));
        bar.setEnabled(false);
        QScrollBar disabled(Qt::Horizontal);
        disabled.setRange(0, 5000);
        disabled.setPageStep(600);
        disabled.setValue(3000);
        disabled.resize(bar.size());
        disabled.setEnabled(false);
        QCOMPARE(drawn(bar), drawn(disabled));
    }
};

QTEST_MAIN(BandedScrollBarStyleTests)
#include "BandedScrollBarStyleTests.moc"
