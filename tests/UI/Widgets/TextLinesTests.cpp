// A kept line lands where Qt's own layout of the same text in the same font lands, plain or not,
// at any place within a pixel; a plain line is drawn from glyph images, any other through Qt.
#include "UI/Widgets/SameText.h"
#include "UI/Widgets/TextLines.h"

#include <QPainter>
#include <QTest>

using namespace vistrel;

namespace {

// Both paintings start from the same opaque white pixels, so a difference between them can only
// come from the text.
QImage ground() {
    QImage image(QSize(360, 40), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

} // namespace

class TextLinesTests : public QObject {
    Q_OBJECT
  private slots:
    void linesLandWhereQtsLayoutLands() {
        QFont base;
        base.setPixelSize(12);
        GlyphImages glyphs(size_t(1) << 20);
        TextLines lines(base, glyphs);
        const QColor ink(40, 40, 40);
        struct Case {
            QString text;
            // Whether the line must hold a QGlyphRun; the Arabic sample must hold the other kind.
            bool plain;
        };
        const QList<Case> cases{{QStringLiteral("Quarterly Report 2024.pdf"), true},
                                {QStringLiteral("12,3 MB  18/12/2026 09:41"), true},
                                {QStringLiteral("مرحبا report"), false}};
        for (const Case& sample : cases) {
            const TextLines::Line& line = lines.line(sample.text);
            QCOMPARE(std::holds_alternative<QGlyphRun>(line.text), sample.plain);
            // Compares addresses, not contents: a second lookup must give back the same object, so
            // a line rebuilt with equal contents fails.
            QCOMPARE(&lines.line(sample.text), &line); // kept
            // One whole-pixel place and two with fractions; 33.671875 is 33 + 43/64.
            for (const QPointF topLeft : {QPointF(4, 6), QPointF(10.5, 7.25), QPointF(33.671875, 5.5)}) {
                QImage kept = ground();
                {
                    // The inner block ends the painter before the image is compared.
                    QPainter painter(&kept);
                    lines.draw(&painter, line, topLeft, ink);
                }
                QImage qt = ground();
                {
                    QPainter painter(&qt);
                    // Takes the font from lines rather than base, so the reference uses whatever
                    // font the kept lines report.
                    painter.setFont(lines.font());
                    painter.setPen(ink);
                    QStaticText reference(sample.text);
                    // Without this QStaticText guesses the format and could read a text as markup.
                    reference.setTextFormat(Qt::PlainText);
                    painter.drawStaticText(topLeft, reference);
                    QCOMPARE(lines.height(), reference.size().height());
                }
                QVERIFY2(sameText(kept, qt, sample.text.size()),
                         qPrintable(QStringLiteral("\"%1\" at (%2, %3)")
                                        .arg(sample.text)
                                        .arg(topLeft.x())
                                        .arg(topLeft.y())));
            }
        }
        // Shows that glyph images were made at all; if each sample were drawn through Qt, the
        // pixel comparisons alone would still pass.
        QVERIFY(glyphs.bytes() > 0);
    }
};

QTEST_MAIN(TextLinesTests)
#include "TextLinesTests.moc"
