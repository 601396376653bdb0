// A line laid together from glyph images must show the pixels of the line drawn straight, wherever
// it lands within a pixel (Qt draws a glyph at one of four places within a pixel, and the glyph
// images must be drawn at the one Qt picks), in any colour, on any ground, under a moved painter;
// painters it cannot serve are left to the caller; glyph images are shared between lines and kept
// within the budget.
#include "UI/Widgets/GlyphImages.h"
#include "UI/Widgets/PlainRuns.h"
#include "UI/Widgets/SameText.h"

#include <QPainter>
#include <QTest>

using namespace vistrel;

namespace {

QImage ground(const QColor& colour, qreal ratio = 1) {
    QImage image(QSize(420, 60) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(colour);
    return image;
}

// The run painted onto the ground through a painter moved by `shift`, from glyph images when
// `fromImages`; `served` tells whether the glyph images drew it.
QImage painted(GlyphImages* images, const QGlyphRun& run, QPointF origin, const QColor& ink,
               const QColor& under, QPointF shift = {}, bool* served = nullptr, qreal ratio = 1) {
    QImage image = ground(under, ratio);
    QPainter painter(&image);
    painter.translate(shift);
    const bool drawn = images && images->paint(&painter, run, origin, ink);
    if (!drawn) {
        painter.setPen(ink);
        painter.drawGlyphRun(origin, run);
    }
    if (served) *served = drawn;
    return image;
}

} // namespace

class GlyphImagesTests : public QObject {
    Q_OBJECT
  private slots:
    void linesShowTheTextAsDrawnStraight() {
        const QStringList texts{QStringLiteral("/home/someone/Documents/Client Work 2024"),
                                QStringLiteral("Ǻjgyp|ÅÉ Wolf ffi Tw 18/12/2026, 09:41"),
                                QStringLiteral("report-final (2).pdf   12,3 MB")};
        GlyphImages images(size_t(4) << 20);
        int lines = 0;
        for (const qreal ratio : {1.0, 2.0}) {
            for (const QFont& font : tableFonts()) {
                for (const QString& text : texts) {
                    const QGlyphRun run = plainRun(text, font);
                    QVERIFY(!run.glyphIndexes().isEmpty());
                    // Every 64th of a pixel across, and halves of those (a centred text), through a
                    // few places down and painters moved by whole pixels.
                    for (int across = 0; across < 128; across += 3) {
                        const QPointF origin(3 + across / 128.0, 20 + (across % 5) * 0.1875);
                        const QPointF shift((across % 3) * 7, across % 2);
                        const QColor ink = tableInks[lines % tableInks.size()];
                        const QColor under = tableGrounds[lines % tableGrounds.size()];
                        ++lines;
                        bool served = false;
                        const QImage laid = painted(&images, run, origin, ink, under, shift, &served, ratio);
                        QVERIFY(served);
                        QVERIFY2(sameText(laid,
                                          painted(nullptr, run, origin, ink, under, shift, nullptr, ratio),
                                          run.glyphIndexes().size()),
                                 qPrintable(drawnAt(text, origin, ratio)));
                    }
                }
            }
        }
    }

    void painterThatCannotBeServedIsLeftToTheCaller() {
        const QGlyphRun run = plainRun(QStringLiteral("Quarterly Report.pdf"), plainFont(13, QFont::Normal));
        GlyphImages images(size_t(1) << 20);
        bool served = true;
        painted(&images, run, {3, 20}, Qt::black, Qt::white, {0.5, 0}, &served);
        QVERIFY(!served);
        painted(&images, run, {3, 20}, Qt::black, Qt::white, {}, &served, 1.5);
        QVERIFY(!served);
        QGlyphRun underlined = run;
        underlined.setUnderline(true);
        painted(&images, underlined, {3, 20}, Qt::black, Qt::white, {}, &served);
        QVERIFY(!served);
        QCOMPARE(images.bytes(), size_t(0));
    }

    void glyphImagesAreSharedAndKeptWithinTheBudget() {
        const QFont font = plainFont(13, QFont::Normal);
        GlyphImages images(size_t(64) << 10);
        painted(&images, plainRun(QStringLiteral("abcdefgh"), font), {3, 20}, Qt::black, Qt::white);
        const size_t once = images.bytes();
        QVERIFY(once > 0);
        // The same glyphs at the same places within a pixel, on another row, and a line of some of them.
        painted(&images, plainRun(QStringLiteral("abcdefgh"), font), {40, 31}, Qt::black, Qt::white);
        painted(&images, plainRun(QStringLiteral("abc"), font), {3, 45}, Qt::black, Qt::white);
        QCOMPARE(images.bytes(), once);
        for (int shade = 0; shade < 200; ++shade) {
            const QColor ink(shade, 0, 0);
            const QGlyphRun run = plainRun(QStringLiteral("abcdefgh"), font);
            bool served = false;
            const QImage laid = painted(&images, run, {3, 20}, ink, Qt::white, {}, &served);
            QVERIFY(served);
            QVERIFY(
                sameText(laid, painted(nullptr, run, {3, 20}, ink, Qt::white), run.glyphIndexes().size()));
            QVERIFY(images.bytes() <= (size_t(64) << 10) + 8 * once);
        }
    }
};

QTEST_MAIN(GlyphImagesTests)
#include "GlyphImagesTests.moc"
