// Single lines of text in one font, laid out once per text and drawn as often as a list repaints.
// A line of plain Latin text is laid out from the font's advances (UnshapedFont) and drawn from
// glyph images; any other line goes through Qt's layout (QStaticText), shaped. Either way the line
// lands where QPainter::drawStaticText would put it. Main thread only.
#pragma once

#include "UI/Widgets/GlyphImages.h"
#include "UI/Widgets/RecentCache.h"
#include "UI/Widgets/UnshapedText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QStaticText>
#include <QString>

#include <cmath>
#include <variant>

class QPainter;

namespace vistrel {

class TextLines {
  public:
    struct Line {
        std::variant<QGlyphRun, QStaticText> text;
        qreal width = 0;
    };

    // `glyphs` outlives the lines.
    TextLines(const QFont& font, GlyphImages& glyphs);

    const QFont& font() const { return font_; }
    // The height of Qt's laid-out line: the font's, rounded up to a whole pixel.
    qreal height() const { return std::ceil(metrics_.ascent() + metrics_.descent()); }
    // The laid-out line of the text, kept with a few thousand others; valid until the next new line.
    const Line& line(const QString& text);
    // Draws the line in the colour with the top of the font's line at `topLeft`.
    void draw(QPainter* painter, const Line& line, QPointF topLeft, const QColor& colour) const;

  private:
    QFont font_;
    QFontMetricsF metrics_;
    UnshapedFont plain_;
    GlyphImages& glyphs_;
    RecentCache<QString, Line> lines_;
};

} // namespace vistrel
