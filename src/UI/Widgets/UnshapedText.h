// Single lines of Latin text laid out straight from a font's character map and advances, as Qt's
// text engine lays out a font that asks for no shaping, at a tenth of its cost: no itemizing, no
// line breaking and no painter recording the glyphs. A line with any other character (a script
// that is shaped, a control character, or one this font lacks and a fallback font would draw) is
// left to Qt's text engine.
#pragma once

#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QStringView>

#include <optional>

namespace vistrel {

class UnshapedFont {
  public:
    explicit UnshapedFont(const QFont& font);

    // The font asking for what this layout gives: Latin text without kerning or ligatures, so a
    // line looks the same laid out here or by Qt; and grey smoothing, which images of glyphs and
    // texts can hold, on every desktop.
    static QFont unshaped(QFont font);

    // The glyphs of a text and their advances, side by side.
    struct Line {
        QList<quint32> glyphs;
        QList<QPointF> advances;
        qreal width = 0;
    };
    // Nothing when some character needs Qt's text engine.
    std::optional<Line> line(QStringView text) const;
    // `text`, whose line is `line`, shortened in the middle to at most `width` as
    // QFontMetricsF::elidedText shortens it: one character more from each end while both ends and
    // the ellipsis fit; empty when not even the ellipsis fits; the text itself when it fits.
    QString elidedInMiddle(QStringView text, const Line& line, qreal width) const;
    // The line's glyphs placed from x = 0 on the baseline.
    QGlyphRun glyphRun(const Line& line) const;

  private:
    QRawFont raw_;
    qreal ellipsisAdvance_ = 0;
};

} // namespace vistrel
