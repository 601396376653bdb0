// A text copied from its image must show the pixels of the text drawn straight onto the window,
// wherever it lands within a pixel, in any colour, on any ground and at any scale; an image is
// made only for a text painted twice in a row the same way, and never copied for another place,
// colour or scale; the budget must hold.
#include "UI/Widgets/PlainRuns.h"
#include "UI/Widgets/SameText.h"
#include "UI/Widgets/TextImages.h"

#include <QPainter>
#include <QTest>

#include <algorithm>

#include <tuple>

using namespace vistrel;

namespace {

// The size is given in logical units: at ratio 2 the image holds 840 by 280 pixels, while painters
// on it still work in 420 by 140.
QImage ground(qreal ratio, const QColor& colour) {
    QImage image(QSize(420, 140) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(colour);
    return image;
}

QImage drawnStraight(const QGlyphRun& run, QPointF origin, const QColor& colour, qreal ratio,
                     const QColor& under) {
    QImage image = ground(ratio, under);
    QPainter painter(&image);
    painter.setPen(colour);
    painter.drawGlyphRun(origin, run);
    return image;
}

// Paints a text as the table does: from its image where there is one, else straight.
struct Painter {
    // A budget of 1 MiB.
    TextImages images{size_t(1) << 20};
    // One slot for the whole life of the struct, so successive calls of painted() count as the
    // same text painted again. Use a new Painter for each run.
    TextImages::Slot slot = std::make_shared<TextImages::Image>();
    // Counts calls of the drawing callback, which tells a newly made image from one copied again.
    int imagesMade = 0;
    bool copied = false; // at the last paint

    QImage painted(const QGlyphRun& run, QPointF origin, const QColor& colour, qreal ratio,
                   const QColor& under) {
        QImage image = ground(ratio, under);
        QPainter painter(&image);
        // The bounds are those of the run at its own origin, widened by 2 on each side to leave
        // room for smoothed edges.
        copied = images.paint(
            &painter, slot, origin, colour, [&] { return run.boundingRect().adjusted(-2, -2, 2, 2); },
            [&](QPainter* onImage, QPointF at) {
                // The run goes to the place handed in, not to the origin on the window. No pen is
                // set here, as the colour was already passed to paint().
                ++imagesMade;
                onImage->drawGlyphRun(at, run);
            });
        // A false result leaves the drawing to the caller, so the returned picture shows the text
        // either way.
        if (!copied) {
            painter.setPen(colour);
            painter.drawGlyphRun(origin, run);
        }
        return image;
    }
};

} // namespace

// The tests judge by two things: the pixels, compared through sameText() with its small tolerance,
// and whether paint() reported a copy. Both are needed, since a text drawn straight would pass the
// pixel comparison without any image being used.
class TextImagesTests : public QObject {
    Q_OBJECT
  private slots:
    void copiesShowTheTextAsDrawnStraight() {
        const QStringList texts{QStringLiteral("report-final (2).pdf"),
                                QStringLiteral("/home/someone/Documents/Client Work 2024"),
                                QStringLiteral("Ǻjgyp|ÅÉ Wolf ffi Tw 18/12/2026, 09:41"),
                                QStringLiteral("12,3 MB")};
        // Places on and between pixels. The scale matters: 3.25 lies at 6.5 device pixels at ratio
        // 2, while 120.5 lies at 241, a whole one.
        const QList<QPointF> origins{{3, 16}, {3.25, 16.5}, {7.671875, 15.3125}, {120.5, 22.75}};
        for (qreal ratio : {1.0, 2.0}) {
            for (const QFont& font : tableFonts()) {
                for (const QString& text : texts) {
                    const QGlyphRun run = plainRun(text, font);
                    QVERIFY(!run.glyphIndexes().isEmpty());
                    Painter table;
                    for (int i = 0; i < origins.size(); ++i) {
                        const QPointF origin = origins[i];
                        // Inks and grounds advance together: the second origin puts white on blue,
                        // and the fourth wraps round to the first ground, putting the translucent
                        // ink on white.
                        const QColor ink = tableInks[i % tableInks.size()];
                        const QColor under = tableGrounds[i % tableGrounds.size()];
                        table.painted(run, origin, ink, ratio, under); // drawn straight, the first time
                        const QImage copied = table.painted(run, origin, ink, ratio, under);
                        // Without this check a text that fell back to straight drawing would match
                        // trivially.
                        QVERIFY(table.copied);
                        QVERIFY2(sameText(copied, drawnStraight(run, origin, ink, ratio, under),
                                          run.glyphIndexes().size()),
                                 qPrintable(drawnAt(text, origin, ratio)));
                    }
                }
            }
        }
    }

    void anImageIsMadeForATextPaintedTwiceInARowTheSameWayAndCopiedOnlySo() {
        const QGlyphRun run = plainRun(QStringLiteral("Quarterly Report.pdf"), plainFont(13, QFont::Normal));
        const QColor ink(20, 20, 20);
        Painter table;
        struct Step {
            QPointF origin;
            QColor ink;
            qreal ratio;
            bool copied;
            int imagesMade; // after the step
        };
        const QColor selected = Qt::white;
        // The steps share one slot, so their order matters. One paint in another colour does not
        // cost the kept image: the dark text is copied again after each white one with imagesMade
        // still 1. At ratio 2, 40.5 and 10.5 lie at 81 and 21 device pixels, both whole, so the
        // second of them is served although the text has moved.
        const std::vector<Step> steps{
            {{4, 16}, ink, 1, false, 0},      // painted once: straight
            {{40, 18}, ink, 1, true, 1},      // again, on another whole pixel: an image
            {{8, 20}, ink, 1, true, 1},       // and again: the same image
            {{8, 45}, selected, 1, false, 1}, // in turns with another colour: that one straight
            {{8, 70}, ink, 1, true, 1},
            {{8, 95}, selected, 1, false, 1},
            {{8, 120}, ink, 1, true, 1},
            {{40.5, 18}, ink, 1, false, 1}, // another place within a pixel, twice in a row
            {{40.5, 18}, ink, 1, true, 2},
            {{40.5, 18}, selected, 1, false, 2}, // another colour, twice in a row
            {{40.5, 18}, selected, 1, true, 3},
            {{40.5, 18}, selected, 2, false, 3}, // another scale, twice in a row
            {{10.5, 20}, selected, 2, true, 4},
            {{10.5, 20}, ink, 2, false, 4},
        };
        for (const Step& step : steps) {
            // Painting comes first, as it sets the copied and imagesMade values checked below.
            QVERIFY(sameText(table.painted(run, step.origin, step.ink, step.ratio, Qt::white),
                             drawnStraight(run, step.origin, step.ink, step.ratio, Qt::white),
                             run.glyphIndexes().size()));
            QCOMPARE(table.copied, step.copied);
            QCOMPARE(table.imagesMade, step.imagesMade);
        }
    }

    void theOldestImagesGoFirstWithinTheBudget() {
        const QFont font = plainFont(13, QFont::Normal);
        const QGlyphRun run = plainRun(QStringLiteral("Quarterly Report.pdf"), font);
        const QColor ink(20, 20, 20);
        // Room for two images of this text.
        Painter probe;
        // The first paint goes straight and the second makes the image, so bytes() then gives the
        // size of exactly one.
        for (int twice = 0; twice < 2; ++twice)
            probe.painted(run, {4, 16}, ink, 1, Qt::white);
        const size_t imageBytes = probe.images.bytes();
        QVERIFY(imageBytes > 0);
        TextImages images(imageBytes * 2);
        std::vector<TextImages::Slot> kept;
        for (int text = 0; text < 3; ++text) {
            // Images belong to slots, not to texts: three slots with the same run give three
            // images of equal size.
            kept.push_back(std::make_shared<TextImages::Image>());
            for (int twice = 0; twice < 2; ++twice) {
                QImage image = ground(1, Qt::white);
                QPainter painter(&image);
                images.paint(
                    &painter, kept.back(), {4, 16}, ink,
                    [&] { return run.boundingRect().adjusted(-2, -2, 2, 2); },
                    [&](QPainter* onImage, QPointF at) { onImage->drawGlyphRun(at, run); });
            }
        }
        // The third image would bring the total to three times imageBytes, so the first has to go
        // to get back to two.
        QCOMPARE(images.bytes(), imageBytes * 2);
        // The slot itself lives on in kept; being dropped from the budget only empties its image.
        QVERIFY(kept[0]->image.isNull());
        QVERIFY(!kept[1]->image.isNull());
        QVERIFY(!kept[2]->image.isNull());
        images.clear();
        QCOMPARE(images.bytes(), size_t(0));
        // Clearing also empties images in slots the caller still holds.
        QVERIFY(kept[2]->image.isNull());
    }

    void textsThatChangeLeaveNothingBehind() {
        // As a label whose text changes on every keystroke: each text gets an image, and is gone.
        const QGlyphRun run = plainRun(QStringLiteral("21.234"), plainFont(11, QFont::Normal));
        TextImages images(size_t(1) << 20);
        // Weak pointers watch the slots without keeping them alive.
        std::vector<std::weak_ptr<TextImages::Image>> gone;
        for (int text = 0; text < 1000; ++text) {
            auto slot = std::make_shared<TextImages::Image>();
            for (int twice = 0; twice < 2; ++twice) {
                QImage image = ground(1, Qt::white);
                QPainter painter(&image);
                images.paint(
                    &painter, slot, {4, 16}, Qt::black,
                    [&] { return run.boundingRect().adjusted(-2, -2, 2, 2); },
                    [&](QPainter* onImage, QPointF at) { onImage->drawGlyphRun(at, run); });
            }
            // Makes sure there was an image to drop, or the zero bytes below would prove nothing.
            QVERIFY(!slot->image.isNull());
            images.drop(slot);
            gone.push_back(slot);
        }
        QCOMPARE(images.bytes(), size_t(0));
        const auto kept = std::ranges::count_if(gone, [](const auto& slot) { return !slot.expired(); });
        // Slots need not be let go at once: up to 99 of the 1000 may still be held, but their
        // number must not grow with the texts.
        QVERIFY2(kept < 100, qPrintable(QString::number(kept)));
    }

    void aPainterThatWouldChangeTheTextIsNotServed() {
        const QGlyphRun run = plainRun(QStringLiteral("report.pdf"), plainFont(13, QFont::Normal));
        // Each state is a change to a fresh painter and whether the text is then copied. The plain
        // one shows that the setup is served when nothing is changed. The last two moves put the
        // origin (4, 16) at x = -16 and at y = -4.
        const std::vector<std::tuple<const char*, std::function<void(QPainter&)>, bool>> states{
            {"plain", [](QPainter&) {}, true},
            {"faded", [](QPainter& p) { p.setOpacity(0.5); }, false},
            {"rotated", [](QPainter& p) { p.rotate(10); }, false},
            {"moved by half a pixel", [](QPainter& p) { p.translate(0.5, 0); }, false},
            {"composed otherwise",
             [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }, false},
            {"left of the device's origin", [](QPainter& p) { p.translate(-20, 0); }, false},
            {"above the device's origin", [](QPainter& p) { p.translate(0, -20); }, false},
        };
        for (const auto& [name, state, served] : states) {
            // New images and a new slot for each state, so no image made under one can serve
            // another.
            TextImages images(size_t(1) << 20);
            const TextImages::Slot slot = std::make_shared<TextImages::Image>();
            bool copied = false;
            // The first paint is never a copy, so only the result of the second, which overwrites
            // it, tells whether the painter's state was refused.
            for (int twice = 0; twice < 2; ++twice) {
                QImage image = ground(1, Qt::white);
                QPainter painter(&image);
                state(painter);
                copied = images.paint(
                    &painter, slot, {4, 16}, Qt::black, [&] { return run.boundingRect(); },
                    [&](QPainter* onImage, QPointF at) { onImage->drawGlyphRun(at, run); });
            }
            QVERIFY2(copied == served, name);
        }
    }
};

// Supplies the application object that Qt needs before fonts can be used.
QTEST_MAIN(TextImagesTests)
#include "TextImagesTests.moc"
