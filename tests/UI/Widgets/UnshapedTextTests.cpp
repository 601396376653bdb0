// Plain glyph lines must show, measure and shorten Latin text exactly as Qt's text engine does for
// a font that asks for no shaping, and leave every other text to it.
#include "UI/Widgets/UnshapedText.h"
#include "UI/Theme/ThemeFonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QTest>

using namespace vistrel;

namespace {

QFont unshapedFont(qreal size, QFont::Weight weight = QFont::Normal) {
    QFont font = ThemeFonts::system(size, weight);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QImage canvas(qreal pixelRatio) {
    QImage image(QSize(640, 24) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    return image;
}

// Kerning pairs, Latin letters beyond ASCII, digits, punctuation and spaces.
const QStringList latinTexts = {
    QStringLiteral("AVAWAY To Ty \"quoted\" fi fl ff"),
    QStringLiteral("/home/someone/Documents/Projects/Client Work 2024/Quarterly Reports"),
    QStringLiteral("Čapek_Łódź_Straße_Ærø_ñandú (1).PDF"),
    QStringLiteral("IMG_20240101_123456.jpg"),
    QStringLiteral("12,3 MB · 5 giorni fa"),
};

} // namespace

class UnshapedTextTests : public QObject {
    Q_OBJECT
  private slots:
    void drawsAndMeasuresAsTheTextEngine_data() {
        QTest::addColumn<qreal>("pixelRatio");
        QTest::newRow("one device pixel per design pixel") << 1.0;
        QTest::newRow("two device pixels per design pixel") << 2.0;
    }
    void drawsAndMeasuresAsTheTextEngine() {
        QFETCH(qreal, pixelRatio);
        for (const QFont& font : {unshapedFont(12.5), unshapedFont(12.5, QFont::Bold), unshapedFont(10.5)}) {
            const UnshapedFont plain(font);
            const QFontMetricsF metrics(font);
            for (const QString& text : latinTexts) {
                const std::optional<UnshapedFont::Line> line = plain.line(text);
                QVERIFY2(line, qPrintable(text));
                QCOMPARE(line->width, metrics.horizontalAdvance(text));

                QImage expected = canvas(pixelRatio);
                QImage drawn = canvas(pixelRatio);
                QStaticText laidOut(text);
                laidOut.setTextFormat(Qt::PlainText);
                laidOut.prepare(QTransform(), font);
                QPainter onExpected(&expected);
                onExpected.setFont(font);
                onExpected.setPen(Qt::black);
                onExpected.drawStaticText(QPointF(3.5, 2), laidOut);
                onExpected.end();
                QPainter onDrawn(&drawn);
                onDrawn.setPen(Qt::black);
                onDrawn.drawGlyphRun(QPointF(3.5, 2 + metrics.ascent()), plain.glyphRun(*line));
                onDrawn.end();
                QVERIFY2(drawn == expected, qPrintable(text));
            }
        }
    }

    void shortensInTheMiddleAsTheTextEngine() {
        const QFont font = unshapedFont(11.5);
        const UnshapedFont plain(font);
        const QFontMetricsF metrics(font);
        for (const QString& text : latinTexts + QStringList{QStringLiteral("ab"), QStringLiteral("x")}) {
            const std::optional<UnshapedFont::Line> line = plain.line(text);
            QVERIFY(line);
            // From wider than the text down to narrower than the ellipsis, by odd steps; and exactly
            // as wide as the ellipsis and the first and last k characters, and a hair wider, where
            // the engine's comparison and its 1/64 pixel decide.
            QList<qreal> widths;
            for (qreal width = line->width + 3; width >= -1; width -= 3.37)
                widths.append(width);
            const qreal ellipsis = metrics.horizontalAdvance(QChar(0x2026));
            for (qsizetype k = 1; 2 * k <= text.size(); ++k) {
                const qreal ends =
                    metrics.horizontalAdvance(text.first(k)) + metrics.horizontalAdvance(text.last(k));
                widths += {ellipsis + ends, ellipsis + ends + 0.01};
            }
            for (qreal width : widths)
                QCOMPARE(plain.elidedInMiddle(text, *line, width),
                         metrics.elidedText(text, Qt::ElideMiddle, width));
        }
    }

    void leavesOtherTextToTheTextEngine() {
        const UnshapedFont plain(unshapedFont(12.5));
        const QStringList others = {
            QStringLiteral("日本語のファイル.txt"), // shaped, and from a fallback font
            QStringLiteral("cafe\u0301.txt"),       // a combining accent
            QStringLiteral("שלום.txt"),             // right to left
            QStringLiteral("hy\u00ADphen"),         // a soft hyphen, which is not drawn
            QStringLiteral("tab\there"),            // a control character
            QStringLiteral("emoji \U0001F600.png"), // outside the basic plane
        };
        for (const QString& text : others)
            QVERIFY2(!plain.line(text), qPrintable(text));
        QVERIFY(plain.line(QString()));
    }
};

QTEST_MAIN(UnshapedTextTests)
#include "UnshapedTextTests.moc"
